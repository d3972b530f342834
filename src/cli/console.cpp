/*
 * Writes the client's results, messages and prompts on the standard streams. Results go through
 * m_out, which is stdout until detachStandardOutput swaps in a private duplicate of descriptor 1;
 * the destructor flushes and closes that duplicate. Text for people passes through terminalText,
 * while outJson and outRaw write bytes unchanged.
 */
#include "console.h"

#include <QList>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <string>

Console::Console() = default;

Console::~Console() {
    flush();
    if (m_ownsOut)
        std::fclose(m_out);
}

// A second call does nothing. stdout is flushed before the redirection so buffered text still
// reaches the real output; if dup or fdopen fails, results stay on stdout.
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

QString Console::terminalText(const QString &text) {
    const auto unsafe = [](char32_t c) {
        return c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0x2028 || c == 0x2029 ||
               (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
    };
    const QList<uint> characters = text.toUcs4();
    // Text with nothing to escape is returned as is, without a rebuild.
    if (std::none_of(characters.begin(), characters.end(), unsafe))
        return text;
    QString escaped;
    for (const uint c : characters) {
        if (!unsafe(c))
            escaped += QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
        else if (c < 0x80)
            escaped += QStringLiteral("\\x%1").arg(c, 2, 16, QLatin1Char('0'));
        else
            escaped += QStringLiteral("\\u%1").arg(c, 4, 16, QLatin1Char('0'));
    }
    return escaped;
}

void Console::out(const QString &line) {
    outRaw(terminalText(line).toUtf8() + '\n');
}

void Console::outJson(const QByteArray &json) {
    outRaw(json + '\n');
}

void Console::outRaw(const QByteArray &bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_out);
}

void Console::err(const QString &line) {
    errRaw(terminalText(line).toUtf8() + '\n');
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
    // Without a terminal on stdin the line is read with echo left alone; ECHONL still echoes the
    // newline so the next output starts on a new line.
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
    // The std::string copy is overwritten before it is freed.
    std::fill(line.begin(), line.end(), '\0');
    return secret;
}

bool Console::confirm(const QString &question) {
    errRaw((question + QStringLiteral(" [y/N] ")).toUtf8());
    std::string line;
    std::getline(std::cin, line);
    // Empty input or end of input answers no.
    const QString answer = QString::fromStdString(line).trimmed().toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}
