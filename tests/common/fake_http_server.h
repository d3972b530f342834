#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

// A plain-HTTP server on 127.0.0.1 for answers the reference server never gives: it records
// every request and answers each with what the test's handler returns. One request per
// connection ("Connection: close").
class FakeHttpServer : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray body;
    };
    struct Answer {
        int status = 200;
        QByteArray body;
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

    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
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
        qsizetype length = 0;
        for (const QByteArray &line : lines) {
            const QByteArray trimmed = line.trimmed();
            if (trimmed.toLower().startsWith("content-length:"))
                length = trimmed.mid(15).trimmed().toLongLong();
        }
        if (pending.size() < headerEnd + 4 + length)
            return;
        const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
        Request request{start.value(0), start.value(1), pending.mid(headerEnd + 4, length)};
        m_pending.remove(socket);
        m_requests.append(request);
        const Answer answer = m_handler(request);
        QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) +
                              " X\r\nContent-Type: application/json\r\nContent-Length: " +
                              QByteArray::number(answer.body.size()) +
                              "\r\nConnection: close\r\n\r\n" + answer.body;
        socket->write(response);
        socket->disconnectFromHost();
    }

    Handler m_handler;
    QTcpServer m_server;
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_pending;
};
