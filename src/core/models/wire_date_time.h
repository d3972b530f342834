#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

// Date-times of the wire records.
//
// Reading takes the ISO 8601 forms a server sends: "2024-05-01T10:00:00Z", with an
// offset ("+02:00", "+0200", "-05"), with 0 to 9 fraction digits (kept to the
// millisecond, rounded) or without a zone. A value with "Z" or an offset is returned
// in UTC; one without a zone is local time. Text that is not such a date-time, or
// one whose year falls outside 1 to 9999 (also after moving it to UTC), gives an
// invalid QDateTime.
QDateTime parseWireDateTime(QStringView text);

// Writing: "2024-05-01T10:00:00.000Z" for UTC (values with an offset or a time zone
// are turned into UTC first), the same without "Z" for local time. QDateTime holds
// milliseconds, so the fraction always has three digits. An invalid value, or one
// whose year falls outside 1 to 9999, gives a null QString; the records write it as
// JSON null.
QString formatWireDateTime(const QDateTime &value);
