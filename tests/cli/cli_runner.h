#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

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
        m_environment.insert(QStringLiteral("no_proxy"), QStringLiteral("127.0.0.1,localhost"));
        m_environment.remove(QStringLiteral("http_proxy"));
        m_environment.remove(QStringLiteral("https_proxy"));
    }

    void set(const QString &name, const QString &value) { m_environment.insert(name, value); }
    void unset(const QString &name) { m_environment.remove(name); }
    const QTemporaryDir &home() const { return m_home; }

    Result run(const QStringList &arguments, const QString &workingDirectory = {}) const {
        QProcess process;
        process.setProcessEnvironment(m_environment);
        process.setStandardInputFile(QProcess::nullDevice());
        if (!workingDirectory.isEmpty())
            process.setWorkingDirectory(workingDirectory);
        process.start(QStringLiteral(HALVORA_CLI_PATH), arguments);
        Result result;
        if (!process.waitForStarted(10000))
            return result;
        process.waitForFinished(120000);
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

private:
    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
};
