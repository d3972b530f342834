#pragma once

// Made-up access events for the map's benchmarks.

#include "models/event_model.h"

// Event `index` at a place: every type and severity in turn, one of `users` users.
inline EventModel benchEvent(int index, double latitude, double longitude, int users) {
    EventModel e;
    e.eventId = QString::number(index);
    e.timestamp = QStringLiteral("2024-01-01T00:00:00Z");
    e.userId = QStringLiteral("user%1@example.org").arg(index % users);
    e.eventType = NoltEventType(index % 13);
    e.severity = NoltEventSeverity(index % 4);
    e.location.countryName = QStringLiteral("Earth");
    e.location.latitude = latitude;
    e.location.longitude = longitude;
    return e;
}
