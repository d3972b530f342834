#pragma once

#include <QString>
#include <QStringList>

// What start-up does once it knows whether this process is the first instance.
struct StartupPlan {
    bool exitNow = false;          // a second instance that hands its arguments over
    bool listenForHandOver = true; // only the first instance listens
    QStringList logLines;          // written to the diagnostic log, in order, before going on
    QStringList forwardArguments;  // handed to the running instance
    QString startPath;             // the first argument, or empty
};

// The single-instance decision: the first instance runs and listens; a second one
// runs on its own only when its one argument is "multiple", otherwise it forwards
// its whole argument list (possibly empty) and ends with status 0.
StartupPlan planStartup(bool isFirstInstance, const QStringList &arguments);
