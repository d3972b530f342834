/*
 * Turns an arbitrary name into a file name in four steps. Unsafe characters are dropped or swapped
 * for '_', and in replace mode each ".." becomes '_'. The result is then cut to a UTF-8 byte
 * budget, and finally blanks at the start and blanks or dots at the end are removed. isSafe()
 * accepts a name only when make() would leave it unchanged and it is no Windows device name.
 */
#include "platform/safe_file_name.h"

#include <QStringList>

namespace {

bool isUnsafeCharacter(QChar c) {
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    // Control characters are matched by Unicode category, so tabs and newlines count as unsafe
    // too.
    return c.category() == QChar::Other_Control || forbidden.contains(c);
}

} // namespace

QString SafeFileName::make(const QString &name, Unsafe unsafe, qsizetype maxBytes) {
    const QChar replacement = QLatin1Char('_');
    QString made;
    made.reserve(name.size());
    for (const QChar c : name) {
        if (!isUnsafeCharacter(c))
            made.append(c);
        else if (unsafe == Unsafe::replaced)
            made.append(replacement);
    }
    if (unsafe == Unsafe::replaced) {
        // Pairs are replaced left to right, so "a...b" gives "a_.b".
        while (made.contains(QLatin1String("..")))
            made.replace(QLatin1String(".."), replacement);
    }
    while (made.toUtf8().size() > maxBytes)
        made.chop(made.size() > 1 && made.back().isLowSurrogate() ? 2 : 1);
    // Trimming comes after the cut, so a cut that ends on a dot or blank is cleaned too. " name. "
    // gives "name", and the result may end up empty.
    qsizetype start = 0;
    while (start < made.size() && made.at(start).isSpace())
        ++start;
    qsizetype end = made.size();
    while (end > start && (made.at(end - 1).isSpace() || made.at(end - 1) == QLatin1Char('.')))
        --end;
    return made.mid(start, end - start);
}

bool SafeFileName::isSafe(const QString &name) {
    // Round-tripping through make() catches every rule at once: any character make() would change
    // or drop makes the name unsafe.
    return !name.isEmpty() && make(name, Unsafe::replaced) == name && !isReservedDeviceName(name);
}

bool SafeFileName::isReservedDeviceName(const QString &name) {
    static const QStringList reserved = {
        QStringLiteral("CON"),  QStringLiteral("PRN"),  QStringLiteral("AUX"),
        QStringLiteral("NUL"),  QStringLiteral("COM1"), QStringLiteral("COM2"),
        QStringLiteral("COM3"), QStringLiteral("COM4"), QStringLiteral("COM5"),
        QStringLiteral("COM6"), QStringLiteral("COM7"), QStringLiteral("COM8"),
        QStringLiteral("COM9"), QStringLiteral("LPT1"), QStringLiteral("LPT2"),
        QStringLiteral("LPT3"), QStringLiteral("LPT4"), QStringLiteral("LPT5"),
        QStringLiteral("LPT6"), QStringLiteral("LPT7"), QStringLiteral("LPT8"),
        QStringLiteral("LPT9")};
    // Only the part before the first dot, trimmed, is compared, so both "con.txt" and "Con
    // .tar.gz" count as reserved.
    const QString stem = name.section(QLatin1Char('.'), 0, 0).trimmed();
    return reserved.contains(stem, Qt::CaseInsensitive);
}
