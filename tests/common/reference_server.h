#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <utility>

// Runs the reference server (halvora-server) on 127.0.0.1 with a fresh data folder, its
// self-signed certificate, the demo organisation and fault injection, for as long as the
// object lives. The one launcher of the server for every test suite.
//
// The server's error channel (one line per request, and why it stopped) goes to a file beside
// the data folder: nothing has to drain it while a test waits on another process, and when the
// server does not start, start() answers what it said.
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

    // `program` stands in for the server in the launcher's own tests.
    explicit ReferenceServer(QString program = binary())
        : m_program(std::move(program)) {}
    ~ReferenceServer() {
        stop();
    }

    // Starts the server and waits until it has said where it listens and who the demo users
    // are. `extraArguments` come after the defaults; an option given there replaces its
    // default. Answers an empty text on success, otherwise what went wrong, with everything
    // the server wrote.
    QString start(const QStringList &extraArguments = {}) {
        if (m_program.isEmpty())
            return QStringLiteral("halvora-server is not part of this build");
        if (!m_dir.isValid() || !QDir().mkpath(dataDir()))
            return QStringLiteral("no temporary folder");
        m_process = std::make_unique<QProcess>();
        m_process->setProgram(m_program);
        m_process->setArguments(arguments(extraArguments));
        m_process->setStandardErrorFile(logPath());
        m_process->start();
        if (!m_process->waitForStarted(10000))
            return QStringLiteral("cannot start %1: %2").arg(m_program, m_process->errorString());

        // Generous: the suites run side by side with a build on a small machine.
        QDeadlineTimer deadline(60000);
        QByteArray pending;
        while (!deadline.hasExpired()) {
            if (!m_process->waitForReadyRead(
                    int(std::min<qint64>(deadline.remainingTime(), 1000)))) {
                if (m_process->state() != QProcess::Running)
                    return failure(m_process->exitStatus() == QProcess::CrashExit
                                       ? QStringLiteral("halvora-server crashed while starting")
                                       : QStringLiteral("halvora-server exited with %1 while "
                                                        "starting")
                                             .arg(m_process->exitCode()));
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
        return failure(QStringLiteral("halvora-server said no address and demo users in 60 s"));
    }

    void stop() {
        if (m_process && m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            if (!m_process->waitForFinished(10000)) {
                m_process->kill();
                m_process->waitForFinished(5000);
            }
        }
    }

    // What the server wrote to its error channel since the last call (one line per request).
    QString takeLog() {
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly) || !file.seek(m_logRead))
            return {};
        const QByteArray text = file.readAll();
        m_logRead += text.size();
        return QString::fromLocal8Bit(text);
    }

    QString url() const {
        return m_url;
    }
    QString certificate() const {
        return m_certificate;
    }
    QString dataDir() const {
        return m_dir.filePath(QStringLiteral("data"));
    }
    const QList<DemoUser> &users() const {
        return m_users;
    }
    QString password(const QString &email) const {
        for (const DemoUser &user : m_users)
            if (user.email == email)
                return user.password;
        return {};
    }

private:
    QString logPath() const {
        return m_dir.filePath(QStringLiteral("server.log"));
    }

    QStringList arguments(const QStringList &extra) const {
        const QList<QStringList> defaults{
            {QStringLiteral("--data"), dataDir()},
            {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")},
            {QStringLiteral("--seed-demo")},
            {QStringLiteral("--test-faults")},
            {QStringLiteral("--password-iterations"), QStringLiteral("1000")},
            {QStringLiteral("--challenge-iterations"), QStringLiteral("2000")},
        };
        QStringList all;
        for (const QStringList &option : defaults)
            if (!extra.contains(option.front()))
                all += option;
        return all + extra;
    }

    QString failure(const QString &what) {
        m_output << QString::fromUtf8(m_process->readAllStandardOutput());
        return QStringLiteral("%1\n%2 %3\nits output:\n%4\nits error output:\n%5")
            .arg(what, m_program, m_process->arguments().join(QLatin1Char(' ')),
                 m_output.join(QLatin1Char('\n')).trimmed(), takeLog().trimmed());
    }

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

    QString m_program;
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    QStringList m_output;
    qint64 m_logRead = 0;
    QString m_url;
    QString m_certificate;
    QList<DemoUser> m_users;
};
