#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

// A plain-HTTP server on 127.0.0.1 for answers the reference server never gives (and for the
// map's tile service): it records every request and answers each with what the test's handler
// returns, after the answer's delay. One request per connection ("Connection: close").
class FakeHttpServer : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray body;
        // Header names in lower case.
        QHash<QByteArray, QByteArray> headers;
    };
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        // Further header lines, e.g. "Cache-Control: max-age=60".
        QList<QByteArray> headers = {};
        int delayMilliseconds = 0;
        // No Content-Length: the body ends where the connection closes.
        bool endsWithClose = false;
    };
    using Handler = std::function<Answer(const Request &)>;

    explicit FakeHttpServer(Handler handler)
        : m_handler(std::move(handler)) {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    // Listens on the given port (0: a free one); again on the same port after close().
    bool listen(quint16 port = 0) { return m_server.listen(QHostAddress::LocalHost, port); }
    void close() { m_server.close(); }
    quint16 port() const { return m_server.serverPort(); }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    // The requests received so far whose method is `method` (all when empty).
    QList<Request> requests(const QByteArray &method = {}) const {
        QList<Request> found;
        for (const Request &request : m_requests)
            if (method.isEmpty() || request.method == method)
                found.append(request);
        return found;
    }

private:
    void read(QTcpSocket *socket) {
        QByteArray &pending = m_pending[socket];
        pending += socket->readAll();
        const qsizetype headerEnd = pending.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = pending.left(headerEnd).split('\n');
        QHash<QByteArray, QByteArray> headers;
        for (const QByteArray &line : lines.mid(1)) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        const qsizetype length = headers.value("content-length").toLongLong();
        if (pending.size() < headerEnd + 4 + length)
            return;
        const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
        Request request{start.value(0), start.value(1), pending.mid(headerEnd + 4, length),
                        headers};
        m_pending.remove(socket);
        m_requests.append(request);
        const Answer answer = m_handler(request);
        QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) +
                              " X\r\nContent-Type: " + answer.contentType + "\r\n";
        if (!answer.endsWithClose)
            response += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        response += "Connection: close\r\n";
        for (const QByteArray &header : answer.headers)
            response += header + "\r\n";
        response += "\r\n" + answer.body;
        QPointer<QTcpSocket> guard(socket);
        const auto send = [guard, response] {
            if (!guard)
                return;
            guard->write(response);
            guard->disconnectFromHost();
        };
        if (answer.delayMilliseconds > 0)
            QTimer::singleShot(answer.delayMilliseconds, this, send);
        else
            send();
    }

    Handler m_handler;
    QTcpServer m_server;
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_pending;
};
