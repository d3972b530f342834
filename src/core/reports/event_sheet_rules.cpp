/*
 * Holds the text and grouping rules of the event sheet: deduplicated counts and lists of events by
 * type, and the display lines for a single event. Labels come localized from S and
 * EventDisplayMapper, and missing fields get fixed English fallbacks. The functions take event
 * indices into a shared events list and only read it.
 */
#include "reports/event_sheet_rules.h"

#include "l10n/s.h"
#include "presentation/event_display_mapper.h"

#include <QSet>

#include <algorithm>
#include <set>
#include <tuple>

namespace EventSheetRules {

namespace {

QString orText(const std::optional<QString> &value, const QString &fallback) {
    return value ? *value : fallback;
}

} // namespace

QList<std::pair<NoltEventType, int>> countEventsByType(const QList<EventModel> &events,
                                                       const QList<int> &list) {
    QList<std::pair<NoltEventType, int>> counts;
    // Events with the same type, latitude, longitude and timestamp count once. A missing timestamp
    // is keyed as empty text, so it matches an empty one.
    std::set<std::tuple<int, double, double, QString>> seen;
    for (int i : list) {
        const EventModel &event = events[i];
        const auto key =
            std::make_tuple(int(event.eventType), event.location.latitude, event.location.longitude,
                            event.timestamp.value_or(QString()));
        if (!seen.insert(key).second)
            continue;
        auto found = std::find_if(counts.begin(), counts.end(), [&](const auto &entry) {
            return entry.first == event.eventType;
        });
        // The counts keep the order in which each type first appears in list.
        if (found == counts.end())
            counts.append({event.eventType, 1});
        else
            ++found->second;
    }
    return counts;
}

QList<int> eventsOfType(const QList<EventModel> &events, const EventTimes &times,
                        const QList<int> &list, NoltEventType type) {
    QList<int> kept;
    QSet<std::pair<QString, QString>> seen;
    for (int i : list) {
        const EventModel &event = events[i];
        if (event.eventType != type)
            continue;
        // A null id or timestamp is its own key, distinct from an empty text.
        const auto key =
            std::make_pair(event.eventId ? QLatin1Char('=') + *event.eventId : QString(),
                           event.timestamp ? QLatin1Char('=') + *event.timestamp : QString());
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept.append(i);
    }
    // Duplicates are dropped in list order before sorting, so the first index of each duplicate
    // pair is kept. The survivors are then ordered newest first, with untimed events last.
    times.sortNewestFirst(kept, events, false);
    return kept;
}

QString rowTitle(const EventModel &event) {
    // A message that is only whitespace counts as none; any other message is returned untrimmed.
    if (!event.message || event.message->trimmed().isEmpty())
        return S::labelNoMessage();
    return *event.message;
}

QString rowSubtitle(const EventModel &event) {
    // A missing timestamp leaves the subtitle starting with " - ".
    return event.timestamp.value_or(QString()) + QStringLiteral(" - ") +
           orText(event.userId, S::labelUnknownUser());
}

QString markerTooltip(const EventModel &event) {
    return S::labelMessage() + QStringLiteral(": ") + rowTitle(event) + QLatin1Char('\n') +
           S::labelType() + QStringLiteral(": ") +
           EventDisplayMapper::getDisplayEventType(event.eventType) + QLatin1Char('\n') +
           S::labelSeverity() + QStringLiteral(": ") +
           EventDisplayMapper::getDisplaySeverity(event.severity);
}

QString capitalize(const QString &text) {
    if (text.isEmpty())
        return text;
    // Only the first character changes case; the rest stays as it is.
    return text.left(1).toUpper() + text.mid(1);
}

QString formatTimestamp(const QString &text) {
    // Keeps the first ten characters and turns their hyphens into slashes, so abcd-ef-gh-rest
    // gives abcd/ef/gh.
    if (text.size() < 10)
        return QStringLiteral("Unknown");
    return text.left(10).replace(QLatin1Char('-'), QLatin1Char('/'));
}

QString extractUserName(const std::optional<QString> &userId) {
    if (!userId || !userId->contains(QLatin1Char('@')))
        return QStringLiteral("Unknown User");
    // Takes the part before the first @ and splits it on dots: first.middle.last@host gives First
    // Last, dropping middle parts, and solo@host gives Solo.
    const QStringList pieces = userId->section(QLatin1Char('@'), 0, 0).split(QLatin1Char('.'));
    if (pieces.size() == 1)
        return capitalize(pieces.first());
    return capitalize(pieces.first()) + QLatin1Char(' ') + capitalize(pieces.last());
}

QString extractFileTypeFromMessage(const QString &message) {
    if (!message.contains(QStringLiteral("//")))
        return QStringLiteral("Unknown");
    // Returns the trimmed text after the last //, so a//b// c gives c.
    return message.split(QStringLiteral("//")).last().trimmed();
}

QString noltIdLine(const EventModel &event) {
    // The object id goes in parentheses, or the translated no-title label when it is missing.
    return orText(event.noltId, QStringLiteral("Unknown")) + QStringLiteral(" (") +
           orText(event.objectId,
                  //% "No Title"
                  S::lookup(QT_TRID_NOOP("labelNoTitle"))) +
           QLatin1Char(')');
}

QString timestampLine(const EventModel &event) {
    // A missing timestamp passes "Unknown", which has seven characters, so formatTimestamp returns
    // Unknown again.
    return formatTimestamp(orText(event.timestamp, QStringLiteral("Unknown"))) + QLatin1Char(' ') +
           S::labelSystemTime();
}

QString locationLine(const EventModel &event) {
    return orText(event.location.cityName, QStringLiteral("Unknown City")) + QStringLiteral(", ") +
           orText(event.location.countryName, QStringLiteral("Unknown Country"));
}

QString eventTypeAndResult(const EventModel &event) {
    QString result;
    switch (event.severity) {
    case NoltEventSeverity::Information:
        result = QStringLiteral("G - ") + S::labelAccessSuccessful();
        break;
    case NoltEventSeverity::Warning:
        result = QStringLiteral("Y - ") + S::labelDenialSuccessful();
        break;
    case NoltEventSeverity::Error:
    case NoltEventSeverity::Critical:
        // Error and Critical get the label with no letter prefix.
        result = S::labelUnclassified();
        break;
    }
    return EventDisplayMapper::getLocalizedEventType(event.eventType) + QStringLiteral(" - ") +
           result;
}

bool hasFileType(const EventModel &event) {
    // This is the same test extractFileTypeFromMessage makes, so true means that function returns
    // the text after // and not its Unknown fallback.
    return event.message && event.message->contains(QStringLiteral("//"));
}

QString messageLine(const EventModel &event) {
    // Only a missing message gets the fallback; an empty or blank one is returned as it is, unlike
    // in rowTitle.
    return orText(event.message, QStringLiteral("No details provided."));
}

} // namespace EventSheetRules
