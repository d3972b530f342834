#include "console.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <string>

Console::Console() = default;

Console::~Console() {
    flush();
    if (m_ownsOut)
        std::fclose(m_out);
}

void Console::detachStandardOutput() {
    if (m_ownsOut)
        return;
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    if (saved < 0)
        return;
    std::FILE *handle = ::fdopen(saved, "wb");
    if (!handle) {
        ::close(saved);
        return;
    }
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
    m_out = handle;
    m_ownsOut = true;
}

void Console::out(const QString &line) {
    outRaw(line.toUtf8() + '\n');
}

void Console::outRaw(const QByteArray &bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_out);
}

void Console::err(const QString &line) {
    errRaw(line.toUtf8() + '\n');
}

void Console::errRaw(const QByteArray &bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

void Console::flush() {
    std::fflush(m_out);
    std::fflush(stderr);
}

bool Console::stderrIsTerminal() const {
    return ::isatty(STDERR_FILENO) == 1;
}

bool Console::stdinIsTerminal() const {
    return ::isatty(STDIN_FILENO) == 1;
}

QString Console::readSecret(const QString &prompt) {
    errRaw(prompt.toUtf8());
    termios saved{};
    const bool haveTerminal = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (haveTerminal) {
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        silent.c_lflag |= ECHONL;
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    std::string line;
    std::getline(std::cin, line);
    if (haveTerminal)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    QString secret = QString::fromStdString(line);
    std::fill(line.begin(), line.end(), '\0');
    return secret;
}

bool Console::confirm(const QString &question) {
    errRaw((question + QStringLiteral(" [y/N] ")).toUtf8());
    std::string line;
    std::getline(std::cin, line);
    const QString answer = QString::fromStdString(line).trimmed().toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}
