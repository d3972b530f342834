#pragma once

#include "models/location.h"
#include "models/nolt_event_severity.h"
#include "models/nolt_event_type.h"

#include <QByteArray>
#include <QCborMap>
#include <QString>

#include <optional>

// One access or change event of one Nolt, as the server logs it.
struct EventModel {
    std::optional<QString> eventId;
    std::optional<QString> timestamp; // ISO 8601 text as received, not parsed
    std::optional<QString> noltId;
    std::optional<QString> objectId;
    std::optional<QString> userId;
    std::optional<QString> ipAddress;
    std::optional<QString> message;
    NoltEventSeverity severity = NoltEventSeverity::Information;
    NoltEventType eventType = NoltEventType::Unknown;
    Location location;
    std::optional<QString> fileType;

    static constexpr const char *kRecordName = "EventModel";
    // Texts may be absent or null. severity must be one of its four wire texts and
    // event_type present (an unknown text reads as Unknown); location must be an object.
    // Failures are RecordFieldErrors; those of severity and event_type carry the
    // texts "A value must be provided. Supported values: ..." and
    // "`x` is not one of the supported values: ...".
    static EventModel fromJson(const QCborMap &map);
    QByteArray toJson() const;

    bool operator==(const EventModel &) const = default;
};
