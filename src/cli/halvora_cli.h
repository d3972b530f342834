#pragma once

#include <QCoroTask>
#include <QStringList>

class Console;

// The client's front: reads the global options and the command, prints help, signs in when the
// command needs the server, runs the command, and turns every error into one "halvora: " line
// on standard error and the matching exit status.
class HalvoraCli {
public:
    explicit HalvoraCli(Console &console);

    // `arguments` without the program name; answers the exit status.
    QCoro::Task<int> run(QStringList arguments);

    QString generalHelp() const;

    // Whether the command these arguments name draws documents, so that the process needs the
    // graphics side of Qt (an offscreen one: the client never opens a window).
    static bool needsGraphics(const QStringList &arguments);

private:
    Console &m_console;
};
