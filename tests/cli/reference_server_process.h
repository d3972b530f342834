/*
 * Launches the reference server binary as a child process with a temporary data folder, then reads
 * its standard output until it reports its address and at least three demo users. start() has to
 * succeed before url(), certificate() and password() answer anything; until then they return empty
 * text. stop() asks the process to end and kills it if it has not ended after 10 s; the destructor
 * calls stop(), so the server never outlives the object.
 */
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The reference server as its own process on a free loopback port, over HTTPS with the
// certificate it makes, seeded with the demo organisation. Cheap sign-in settings keep each
// run of the client quick.
class ReferenceServerProcess {
public:
    ~ReferenceServerProcess() { stop(); }

    // Answers an empty text on success, otherwise why it did not start.
    QString start() {
#ifndef HALVORA_SERVER_PATH
        // Without HALVORA_SERVER_PATH at compile time, start() always fails with this text.
        return QStringLiteral("the reference server is not built");
#else
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        m_process.setProgram(QStringLiteral(HALVORA_SERVER_PATH));
        // Port 0 lets the server choose a free port; the real address is learned from its
        // "listening: " line.
        m_process.setArguments({QStringLiteral("--data"), m_dir.path(), QStringLiteral("--listen"),
                                QStringLiteral("127.0.0.1:0"), QStringLiteral("--seed-demo"),
                                QStringLiteral("--password-iterations"), QStringLiteral("1000"),
                                QStringLiteral("--challenge-iterations"), QStringLiteral("3"),
                                QStringLiteral("--threads"), QStringLiteral("8")});
        // Error output is discarded, so nothing has to drain it while the loop below waits on
        // standard output.
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start();
        if (!m_process.waitForStarted(10000))
            return QStringLiteral("cannot start: ") + m_process.errorString();
        // One minute in all, polled at most one second at a time so the deadline and the process
        // state are rechecked; the loop also ends once the process stops running.
        QDeadlineTimer deadline(60000);
        QByteArray pending;
        while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
            if (!m_process.canReadLine())
                m_process.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 1000)));
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                if (line.startsWith(QLatin1String("listening: ")))
                    m_url = line.mid(11);
                else if (line.startsWith(QLatin1String("certificate: ")))
                    m_certificate = line.mid(13);
                else if (line.startsWith(QLatin1String("demo user: "))) {
                    // For "demo user: a@x password: pw permissions: read", parts[2] is "a@x" and
                    // parts[4] is "pw"; a repeated email overwrites its earlier password.
                    const QStringList parts = line.split(QLatin1Char(' '));
                    // demo user: EMAIL password: PASSWORD permissions: LIST
                    if (parts.size() >= 6)
                        m_passwords.insert(parts[2], parts[4]);
                }
            }
            // Ready once the address and three distinct emails are known; a certificate line is
            // not required.
            if (!m_url.isEmpty() && m_passwords.size() >= 3)
                return {};
        }
        // Reached when the deadline expires or the process has stopped before printing enough.
        return QStringLiteral("the server printed no address and demo users in time");
#endif
    }

    void stop() {
        // Does nothing when the process is not running, so calling it again after the destructor's
        // or an earlier call changes nothing.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(10000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }

    QString url() const {
        return m_url;
    }
    QString certificate() const {
        return m_certificate;
    }
    // An email the server did not print answers empty text.
    QString password(const QString &email) const {
        return m_passwords.value(email);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_url;
    QString m_certificate;
    QHash<QString, QString> m_passwords;
};
