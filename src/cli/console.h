#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

// The standard streams of the client. Results go to the process's original standard output;
// library code that prints console lines of its own is kept off it (see detachStandardOutput),
// so that --json output and `cat` bytes stay clean.
class Console {
public:
    Console();
    ~Console();
    Console(const Console &) = delete;
    Console &operator=(const Console &) = delete;

    // Keeps a private handle on the original standard output and points file descriptor 1 at
    // the null device. Call once, before anything else prints.
    void detachStandardOutput();

    // Text for people: control characters (and characters that reorder or break lines) are
    // shown escaped, "\x1b", so that texts from a server or a file cannot drive the terminal.
    static QString terminalText(const QString &text);

    void out(const QString &line);        // one line of text to standard output, escaped
    void outJson(const QByteArray &json); // JSON text and a line end, unchanged
    void outRaw(const QByteArray &bytes); // bytes to standard output, unchanged
    void err(const QString &line);        // one line to standard error, escaped
    void errRaw(const QByteArray &bytes); // bytes to standard error, unflushed line
    void flush();

    bool stderrIsTerminal() const;
    bool stdinIsTerminal() const;

    // Asks for a line on the terminal without echoing it; the prompt goes to standard error.
    QString readSecret(const QString &prompt);
    // Asks a yes/no question on the terminal; only "y" or "yes" is a yes.
    bool confirm(const QString &question);

private:
    std::FILE *m_out = stdout;
    bool m_ownsOut = false;
};
