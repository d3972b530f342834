/*
 * Stores and restores one recently opened entry as JSON. Writing keeps a fixed key order through
 * OrderedJsonObject. Reading requires all four members as text and turns any bad member into a
 * FormatError with the damaged recent list text.
 */
#include "models/local_nolt_model.h"

#include "exceptions/halvora_exception.h"
#include "l10n/error_texts.h"
#include "models/ordered_json.h"

namespace {

QString requiredString(const QJsonObject &object, const char *key) {
    // A missing key gives an undefined value, which is not a string, so absence and a wrong type
    // throw alike.
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        throw FormatError(
            QStringLiteral("Recently opened entry without text \"%1\"").arg(QLatin1String(key)),
            ErrorTexts::recentListDamaged());
    return value.toString();
}

} // namespace

QByteArray LocalNoltModel::toJson() const {
    return OrderedJsonObject()
        .add(QStringLiteral("noltId"), noltId)
        .add(QStringLiteral("noltName"), noltName)
        .add(QStringLiteral("path"), path)
        .add(QStringLiteral("lastTimeAccessed"), formatTime(lastTimeAccessed))
        .toJson();
}

LocalNoltModel LocalNoltModel::fromJson(const QJsonObject &object) {
    LocalNoltModel entry;
    entry.noltId = requiredString(object, "noltId");
    entry.noltName = requiredString(object, "noltName");
    entry.path = requiredString(object, "path");
    const QString time = requiredString(object, "lastTimeAccessed");
    entry.lastTimeAccessed = parseTime(time);
    // parseTime returns an invalid QDateTime for text it cannot parse.
    if (!entry.lastTimeAccessed.isValid())
        throw FormatError(
            QStringLiteral("Recently opened entry with an invalid time \"%1\"").arg(time),
            ErrorTexts::recentListDamaged());
    return entry;
}

QString LocalNoltModel::formatTime(const QDateTime &time) {
    // The time is converted to local time first, so a UTC time written on a machine at UTC+2 is
    // stored two hours later on the clock, with no zone.
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QDateTime LocalNoltModel::parseTime(const QString &text) {
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        return time;
    return time.timeSpec() == Qt::LocalTime ? time : time.toLocalTime();
}
