/*
 * Starts the client binary, or a wrapper around it, in a child process and collects its exit code
 * and both output streams. The constructor copies this process's environment, then removes the
 * client's variables and proxy settings. It also points home and the XDG folders into a temporary
 * directory the runner owns, so tests add only what they need with set. Each run blocks until the
 * child ends or a timeout passes.
 */
#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

// Runs the built `halvora` binary as a user would: its own home and settings folders (never the
// real ones), no terminal on any stream, the given environment on top.
class CliRunner {
public:
    struct Result {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
        QString outText() const { return QString::fromUtf8(out); }
        QString errText() const { return QString::fromUtf8(err); }
    };

    CliRunner() {
        m_environment = QProcessEnvironment::systemEnvironment();
        // These are removed first so variables from the developer's shell can't change a result;
        // tests put back only what they set.
        for (const char *name : {"HALVORA_SERVER", "HALVORA_USER", "HALVORA_PASSWORD",
                                 "HALVORA_CA_FILE", "HALVORA_SERVER_URL", "HALVORA_DEBUG"})
            m_environment.remove(QString::fromLatin1(name));
        m_environment.insert(QStringLiteral("HOME"), m_home.path());
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                             m_home.filePath(QStringLiteral("config")));
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"),
                             m_home.filePath(QStringLiteral("data")));
        m_environment.insert(QStringLiteral("XDG_CACHE_HOME"),
                             m_home.filePath(QStringLiteral("cache")));
        // Loopback traffic must reach the test server directly, so local hosts are exempt from
        // proxying and the proxy variables are dropped.
        m_environment.insert(QStringLiteral("no_proxy"), QStringLiteral("127.0.0.1,localhost"));
        m_environment.remove(QStringLiteral("http_proxy"));
        m_environment.remove(QStringLiteral("https_proxy"));
    }

    void set(const QString &name, const QString &value) { m_environment.insert(name, value); }
    void unset(const QString &name) { m_environment.remove(name); }
    const QTemporaryDir &home() const { return m_home; }

    // HALVORA_CLI_PATH is a compile-time macro, so the build must define it for this header to
    // compile.
    static QString cliPath() { return QStringLiteral(HALVORA_CLI_PATH); }

    Result run(const QStringList &arguments, const QString &workingDirectory = {}) const {
        return runProgram(cliPath(), arguments, workingDirectory, false);
    }

    // The same while this process's event loop runs, for a server that lives in this process.
    Result runServing(const QStringList &arguments, const QString &workingDirectory = {}) const {
        return runProgram(cliPath(), arguments, workingDirectory, true);
    }

    // Any program (a wrapper around the client) in the client's environment.
    Result runProgram(const QString &program, const QStringList &arguments,
                      const QString &workingDirectory, bool serving) const {
        QProcess process;
        process.setProcessEnvironment(m_environment);
        // With the null device as standard input, the client sees no terminal and reads end of
        // file at once.
        process.setStandardInputFile(QProcess::nullDevice());
        if (!workingDirectory.isEmpty())
            process.setWorkingDirectory(workingDirectory);
        process.start(program, arguments);
        Result result;
        // If the start fails or takes more than 10 s, the default Result comes back with exitCode
        // -1 and empty output.
        if (!process.waitForStarted(10000))
            return result;
        // A server living in this process needs this thread's event loop, which waitForFinished
        // alone would block. A local loop therefore runs until the child finishes or 120 s pass,
        // and the state check skips it when the child has already ended.
        if (serving) {
            QEventLoop loop;
            QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
            QTimer::singleShot(120000, &loop, &QEventLoop::quit);
            if (process.state() != QProcess::NotRunning)
                loop.exec();
        }
        // After the loop this returns promptly; without serving it is the only wait, capped at 120
        // s.
        process.waitForFinished(120000);
        // A crash gives -1, so it is told apart from any status the client returns by itself.
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Both streams are read only after the end, so everything QProcess buffered is kept.
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

private:
    // Created and removed with the runner, so each runner has its own empty home.
    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
};
