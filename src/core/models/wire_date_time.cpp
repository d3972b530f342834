#include "models/wire_date_time.h"

QDateTime parseWireDateTime(QStringView text) {
    QDateTime value = QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
    if (!value.isValid())
        return {};
    if (value.timeSpec() == Qt::OffsetFromUTC || value.timeSpec() == Qt::TimeZone)
        value = value.toUTC();
    return value;
}

QString formatWireDateTime(const QDateTime &value) {
    if (!value.isValid())
        return {};
    if (value.timeSpec() == Qt::LocalTime)
        return value.toString(Qt::ISODateWithMs);
    return value.toUTC().toString(Qt::ISODateWithMs);
}
