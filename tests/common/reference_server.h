#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Runs the reference server (halvora-server) on 127.0.0.1 with a fresh data folder, its
// self-signed certificate, the demo organisation and fault injection, for as long as the
// object lives.
class ReferenceServer {
public:
    struct DemoUser {
        QString email;
        QString password;
        QStringList permissions;
    };

    static QString binary() {
#ifdef HALVORA_SERVER_BINARY
        return QStringLiteral(HALVORA_SERVER_BINARY);
#else
        return {};
#endif
    }
    static bool available() {
        return !binary().isEmpty() && QFile::exists(binary());
    }

    ~ReferenceServer() {
        stop();
    }

    // Starts the server and waits until it has said where it listens. Answers an empty text
    // on success, otherwise what went wrong.
    QString start(const QStringList &extraArguments = {}) {
        if (!available())
            return QStringLiteral("halvora-server is not built");
        if (!m_data.isValid())
            return QStringLiteral("no temporary folder");
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::SeparateChannels);
        m_process->setProgram(binary());
        m_process->setArguments(
            QStringList{QStringLiteral("--data"), m_data.path(), QStringLiteral("--listen"),
                        QStringLiteral("127.0.0.1:0"), QStringLiteral("--seed-demo"),
                        QStringLiteral("--test-faults"), QStringLiteral("--password-iterations"),
                        QStringLiteral("1000"), QStringLiteral("--challenge-iterations"),
                        QStringLiteral("2000")} +
            extraArguments);
        m_process->start();
        if (!m_process->waitForStarted(10000))
            return QStringLiteral("cannot start: ") + m_process->errorString();

        QDeadlineTimer deadline(20000);
        QByteArray pending;
        while (!deadline.hasExpired()) {
            if (!m_process->waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
                if (m_process->state() != QProcess::Running)
                    return QStringLiteral("exited: ") +
                           QString::fromLocal8Bit(m_process->readAllStandardError());
                continue;
            }
            pending += m_process->readAllStandardOutput();
            qsizetype newline;
            while ((newline = pending.indexOf('\n')) >= 0) {
                const QString line = QString::fromUtf8(pending.left(newline)).trimmed();
                pending.remove(0, newline + 1);
                m_output << line;
                parse(line);
            }
            if (!m_url.isEmpty() && !m_certificate.isEmpty() && m_users.size() >= 3)
                return {};
        }
        return QStringLiteral("no listening line in time; output: ") + m_output.join('\n');
    }

    void stop() {
        if (m_process && m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            if (!m_process->waitForFinished(5000)) {
                m_process->kill();
                m_process->waitForFinished(5000);
            }
        }
    }

    // What the server wrote to its error channel since the last call (one line per request).
    QString takeLog() {
        return m_process ? QString::fromLocal8Bit(m_process->readAllStandardError()) : QString();
    }

    QString url() const {
        return m_url;
    }
    QString certificate() const {
        return m_certificate;
    }
    QString dataDir() const {
        return m_data.path();
    }
    const QList<DemoUser> &users() const {
        return m_users;
    }

private:
    void parse(const QString &line) {
        if (line.startsWith(QLatin1String("listening: ")))
            m_url = line.mid(11).trimmed();
        else if (line.startsWith(QLatin1String("certificate: ")))
            m_certificate = line.mid(13).trimmed();
        else if (line.startsWith(QLatin1String("demo user: "))) {
            // demo user: EMAIL password: PASSWORD permissions: LIST
            const qsizetype p = line.indexOf(QLatin1String(" password: "));
            const qsizetype q = line.indexOf(QLatin1String(" permissions:"));
            if (p < 0 || q < p)
                return;
            DemoUser user;
            user.email = line.mid(11, p - 11).trimmed();
            user.password = line.mid(p + 11, q - p - 11).trimmed();
            const QString list = line.mid(q + 13).trimmed();
            for (const QString &name :
                 list.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts))
                if (name != QLatin1String("none"))
                    user.permissions << name;
            m_users << user;
        }
    }

    QTemporaryDir m_data;
    std::unique_ptr<QProcess> m_process;
    QStringList m_output;
    QString m_url;
    QString m_certificate;
    QList<DemoUser> m_users;
};
