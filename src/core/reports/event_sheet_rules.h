#pragma once

#include "models/event_model.h"
#include "reports/event_order.h"

#include <QList>
#include <QString>

#include <utility>

// The counting and listing rules of the cluster sheets, and the texts of the
// event details and marker tooltips.
namespace EventSheetRules {

// Events per type of a cluster's list, the types in the order of their first
// counted event. Events of one type at the same place with the same timestamp
// text count once.
QList<std::pair<NoltEventType, int>> countEventsByType(const QList<EventModel> &events,
                                                       const QList<int> &list);

// The events of one type from a cluster's list: each event once (a repeat of an
// event id and timestamp is dropped), newest first; events without a valid time
// after the others in list order.
QList<int> eventsOfType(const QList<EventModel> &events, const EventTimes &times,
                        const QList<int> &list, NoltEventType type);

// Title of a row in the event-type sheet: the message, or "No Message Available"
// when it is missing or blank.
QString rowTitle(const EventModel &event);
// Subtitle: the timestamp text, " - ", the user id or "Unknown User".
QString rowSubtitle(const EventModel &event);

// Marker tooltip: "Message: ...", "Type: ...", "Severity: ..." on three lines.
QString markerTooltip(const EventModel &event);

// The details page's texts (fixed English labels and fallbacks).
QString capitalize(const QString &text);
QString formatTimestamp(const QString &text);
QString extractUserName(const std::optional<QString> &userId);
QString extractFileTypeFromMessage(const QString &message);
QString noltIdLine(const EventModel &event);
QString timestampLine(const EventModel &event);
QString locationLine(const EventModel &event);
// The detail label of the type, " - ", and the outcome: "G - Access Successful"
// for a granted access, "Y - Denial Successful" for a refused one, and
// "Unclassified Event" for Error and Critical, which are neither.
QString eventTypeAndResult(const EventModel &event);
bool hasFileType(const EventModel &event);
QString messageLine(const EventModel &event);

} // namespace EventSheetRules
