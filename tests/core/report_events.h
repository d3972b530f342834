/*
 * Fluent builder for the events the report tests feed in. The constructor gives every event a
 * fixed timestamp and a Budapest location. Each setter changes one field and returns the builder
 * for chaining. The conversion operator lets a chain be passed wherever an EventModel is expected.
 */
#pragma once

#include "models/event_model.h"
#include "models/object_info_dto.h"

#include <QString>

// Builds events for the report tests.
struct ReportEvent {
    EventModel event;

    explicit ReportEvent(const QString &id) {
        event.eventId = id;
        event.timestamp = QStringLiteral("2024-01-01T00:00:00Z");
        event.location.latitude = 47.5;
        event.location.longitude = 19.04;
        event.location.cityName = QStringLiteral("Budapest");
        event.location.countryName = QStringLiteral("Hungary");
    }
    ReportEvent &at(const QString &timestamp) {
        event.timestamp = timestamp;
        return *this;
    }
    // Clears the optional timestamp, for events that carry no time at all.
    ReportEvent &noTime() {
        event.timestamp.reset();
        return *this;
    }
    ReportEvent &type(NoltEventType type) {
        event.eventType = type;
        return *this;
    }
    ReportEvent &severity(NoltEventSeverity severity) {
        event.severity = severity;
        return *this;
    }
    // Takes an optional, so passing std::nullopt leaves the event without a user.
    ReportEvent &user(std::optional<QString> user) {
        event.userId = std::move(user);
        return *this;
    }
    ReportEvent &object(const QString &objectId) {
        event.objectId = objectId;
        return *this;
    }
    ReportEvent &message(const QString &message) {
        event.message = message;
        return *this;
    }
    ReportEvent &place(double latitude, double longitude) {
        event.location.latitude = latitude;
        event.location.longitude = longitude;
        return *this;
    }
    operator EventModel() const { return event; }
};

// Only the id and MIME type are set; everything else keeps ObjectInfoDto's defaults.
inline ObjectInfoDto reportObject(const QString &id, const QString &mime) {
    ObjectInfoDto object;
    object.objectId = id;
    object.mimeType = mime;
    return object;
}
