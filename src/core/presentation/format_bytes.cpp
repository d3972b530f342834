#include "presentation/format_bytes.h"

QString formatBytes(qint64 bytes) {
    constexpr qint64 kKilo = 1024;
    constexpr qint64 kMega = kKilo * 1024;
    constexpr qint64 kGiga = kMega * 1024;
    const auto scaled = [bytes](qint64 unit, const char *name) {
        return QString::number(double(bytes) / double(unit), 'f', 1) + QLatin1Char(' ') +
               QLatin1String(name);
    };
    if (bytes < kKilo)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < kMega)
        return scaled(kKilo, "KB");
    if (bytes >= kGiga)
        return scaled(kGiga, "GB");
    return scaled(kMega, "MB");
}
