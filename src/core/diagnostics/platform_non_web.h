#pragma once

#include <QCoroTask>
#include <QString>

// The three platform facts the user agent and the feedback records carry.
struct PlatformDetails {
    QString platformName;
    QString osVersion;
    QString architecture;
};

// Name of the diagnostic log inside the application-support folder.
inline constexpr const char *kLogFileName = "halvoralogs.txt";

// Path of the diagnostic log: the application-support folder, "/", the file name.
QString logFilePath();

// Appends text and "\n" to the diagnostic log, creating the folder and file when
// missing. Throws FileSystemError when the folder or the file cannot be written.
void appendLogEntry(const QString &text);

// Asynchronous forms used by the rest of the program; they complete once the entry is written.
QCoro::Task<> logMessage(QString text);
QCoro::Task<> logException(QString message, QString exception, QString stackTrace);

// The entry logException writes, without its final line break.
QString formatExceptionEntry(const QString &message, const QString &exception,
                             const QString &stackTrace);

// A best-effort text form of the calling thread's stack, one frame a line.
QString currentStackTrace();

PlatformDetails platformDetails();
QCoro::Task<PlatformDetails> getPlatformDetails();
