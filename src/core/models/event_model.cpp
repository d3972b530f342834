/*
 * Reads and writes the server's event records through a field table and adds two enum kinds of its
 * own. Severity accepts only its known names, while event type turns unrecognised text into
 * Unknown. Both report a bad value through failEnum, which throws a RecordFieldError naming the
 * record, the key and the supported values.
 */
#include "models/event_model.h"

#include "models/wire_fields.h"

#include <QJsonValue>

namespace {

// Being noreturn lets the read functions end on a failEnum call without returning a value.
[[noreturn]] void failEnum(const wire::FieldPlace &place, const QCborValue &value,
                           const QStringList &names) {
    const QString supported = names.join(QStringLiteral(", "));
    QString message;
    if (value.isUndefined() || value.isNull()) {
        message = QStringLiteral("A value must be provided. Supported values: ") + supported;
    } else {
        // Text is quoted as it stands; any other value is shown as its JSON text.
        const QString shown = value.isString()
                                  ? value.toString()
                                  : QString::fromUtf8(jsonValueText(value.toJsonValue()));
        message = QLatin1Char('`') + shown +
                  QStringLiteral("` is not one of the supported values: ") + supported;
    }
    // place.record and place.key are C strings, read as Latin-1.
    throw RecordFieldError(QString::fromLatin1(place.record), QString::fromLatin1(place.key),
                           message);
}

// One of the four severities; anything else fails.
struct SeverityKind {
    using Value = NoltEventSeverity;
    static Value read(const wire::FieldPlace &place, const QCborValue &value) {
        // Text that names no severity and any non-text value both fall through to failEnum below.
        if (value.isString()) {
            if (const auto severity = noltEventSeverityFromName(value.toString()))
                return *severity;
        }
        failEnum(place, value, noltEventSeverityNames());
    }
    static QByteArray write(Value value) { return wire::Text::write(noltEventSeverityName(value)); }
};

// One of the thirteen types; other text reads as Unknown so that types added on the
// server later still show. A missing, null or non-text value fails.
struct EventTypeKind {
    using Value = NoltEventType;
    static Value read(const wire::FieldPlace &place, const QCborValue &value) {
        // A number or null fails here, while a new type's text reads as Unknown. Writing Unknown
        // then writes Unknown's own name, so the received text is not kept.
        if (!value.isString())
            failEnum(place, value, noltEventTypeNames());
        return noltEventTypeFromName(value.toString()).value_or(NoltEventType::Unknown);
    }
    static QByteArray write(Value value) { return wire::Text::write(noltEventTypeName(value)); }
};

// location is read as a nested Location record; both enums are written as their names in text.
constexpr auto kFields = std::tuple{
    wire::field<wire::OptionalText>("event_id", &EventModel::eventId),
    wire::field<wire::OptionalText>("timestamp", &EventModel::timestamp),
    wire::field<wire::OptionalText>("nolt_id", &EventModel::noltId),
    wire::field<wire::OptionalText>("object_id", &EventModel::objectId),
    wire::field<wire::OptionalText>("user_id", &EventModel::userId),
    wire::field<wire::OptionalText>("ip_address", &EventModel::ipAddress),
    wire::field<wire::OptionalText>("message", &EventModel::message),
    wire::field<SeverityKind>("severity", &EventModel::severity),
    wire::field<EventTypeKind>("event_type", &EventModel::eventType),
    wire::field<wire::Record<Location>>("location", &EventModel::location),
    wire::field<wire::OptionalText>("file_type", &EventModel::fileType),
};

} // namespace

EventModel EventModel::fromJson(const QCborMap &map) {
    return wire::readRecord<EventModel>(map, kFields);
}

QByteArray EventModel::toJson() const {
    return wire::writeRecord(*this, kFields);
}
