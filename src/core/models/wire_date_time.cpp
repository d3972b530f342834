#include "models/wire_date_time.h"

namespace {
// ISO 8601 text without the extended (signed, six-digit) year form covers years 1 to 9999.
bool hasWritableYear(const QDateTime &value) {
    const int year = value.date().year();
    return year >= 1 && year <= 9999;
}
} // namespace

QDateTime parseWireDateTime(QStringView text) {
    QDateTime value = QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
    if (!value.isValid())
        return {};
    if (value.timeSpec() == Qt::OffsetFromUTC || value.timeSpec() == Qt::TimeZone)
        value = value.toUTC();
    // A value that could not be written back (a zone shift past year 9999) is refused.
    if (!hasWritableYear(value) || !hasWritableYear(value.toUTC()))
        return {};
    return value;
}

QString formatWireDateTime(const QDateTime &value) {
    if (!value.isValid())
        return {};
    const QDateTime written = value.timeSpec() == Qt::LocalTime ? value : value.toUTC();
    if (!hasWritableYear(written))
        return {};
    return written.toString(Qt::ISODateWithMs);
}
