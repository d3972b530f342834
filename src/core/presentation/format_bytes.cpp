#include "presentation/format_bytes.h"

#include <QLocale>

#include <algorithm>

namespace {

// The language in force, without group separators ("1024.0", never "1,024.0").
QLocale numberLocale() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

QString formatBytes(qint64 bytes) {
    const QLocale locale = numberLocale();
    if (bytes < 1024)
        return QString::number(std::max<qint64>(bytes, 0)) + QStringLiteral(" B");
    static const char *const units[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes) / 1024.0;
    int unit = 0;
    while (value >= 1024.0 && unit < 3) {
        value /= 1024.0;
        ++unit;
    }
    return locale.toString(value, 'f', 1) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

QString formatPercent(double percent) {
    const QLocale locale = numberLocale();
    const QString number = locale.toString(percent, 'f', 1);
    // English writes the sign straight after the number; Spanish and Hungarian leave a
    // (non-breaking) space.
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        return number + QLatin1Char('%');
    return number + QChar(0x00A0) + QLatin1Char('%');
}
