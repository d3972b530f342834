#include "diagnostics/platform_non_web.h"

#include "exceptions/halvora_exception.h"
#include "l10n/error_texts.h"
#include "platform/app_paths.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

#if defined(__GLIBC__)
#include <cstdlib>
#include <execinfo.h>
#endif

QString logFilePath() {
    return AppPaths::applicationSupportDir() + QLatin1Char('/') + QLatin1String(kLogFileName);
}

void appendLogEntry(const QString &text) {
    const QString dir = AppPaths::applicationSupportDir();
    if (dir.isEmpty())
        throw FileSystemError(QStringLiteral("No application-support folder is available"),
                              ErrorTexts::noDataFolder());
    if (!QDir().mkpath(dir))
        throw FileSystemError(QStringLiteral("Cannot create folder %1").arg(dir),
                              ErrorTexts::cannotCreateFolder(dir));

    QFile file(logFilePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw FileSystemError(
            QStringLiteral("Cannot open %1: %2").arg(file.fileName(), file.errorString()),
            ErrorTexts::cannotOpenFile(file.fileName(), file.errorString()));
    QByteArray entry = text.toUtf8();
    entry.append('\n');
    if (file.write(entry) != entry.size() || !file.flush())
        throw FileSystemError(
            QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString()),
            ErrorTexts::cannotWriteFile(file.fileName(), file.errorString()));
    file.close();
}

QCoro::Task<> logMessage(QString text) {
    appendLogEntry(text);
    co_return;
}

QString formatExceptionEntry(const QString &message, const QString &exception,
                             const QString &stackTrace) {
    return QStringLiteral("Error: ") + message + QStringLiteral(". Exception: ") + exception +
           QStringLiteral(" Stacktrace: ") + stackTrace;
}

QCoro::Task<> logException(QString message, QString exception, QString stackTrace) {
    appendLogEntry(formatExceptionEntry(message, exception, stackTrace));
    co_return;
}

QString currentStackTrace() {
#if defined(__GLIBC__)
    void *frames[64];
    const int count = backtrace(frames, 64);
    char **symbols = backtrace_symbols(frames, count);
    if (!symbols)
        return {};
    QStringList lines;
    for (int i = 1; i < count; ++i)
        lines << QStringLiteral("#%1 %2").arg(i - 1).arg(QString::fromLocal8Bit(symbols[i]));
    std::free(symbols);
    return lines.join(QLatin1Char('\n'));
#else
    return {};
#endif
}

PlatformDetails platformDetails() {
#if defined(Q_OS_WIN)
    const QString name = QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    const QString name = QStringLiteral("macos");
#else
    const QString name = QStringLiteral("linux");
#endif
#if defined(Q_PROCESSOR_ARM_64)
    const QString arch = QStringLiteral("arm64");
#else
    const QString arch = QStringLiteral("x86_64");
#endif
    return {name, QSysInfo::prettyProductName(), arch};
}

QCoro::Task<PlatformDetails> getPlatformDetails() {
    co_return platformDetails();
}
