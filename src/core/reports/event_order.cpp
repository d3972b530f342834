/*
 * Parses each event's time once and derives two orderings of event indices from the cached times;
 * both use std::stable_sort, so events with equal keys keep their relative order.
 */
#include "reports/event_order.h"

#include "models/wire_date_time.h"

#include <algorithm>

EventTimes::EventTimes(const QList<EventModel> &events) {
    m_times.reserve(size_t(events.size()));
    for (const EventModel &event : events)
        m_times.push_back(parse(event.timestamp));
}

qint64 EventTimes::parse(const std::optional<QString> &timestamp) {
    if (!timestamp)
        return kNoTime;
    const QDateTime time = parseWireDateTime(*timestamp);
    // An unparsable text gets the same kNoTime as a missing one.
    return time.isValid() ? time.toMSecsSinceEpoch() : kNoTime;
}

void EventTimes::sortNewestFirst(QList<int> &indices, const QList<EventModel> &events,
                                 bool registeredLast) const {
    // Key: group (registered last), then timed before untimed, then newest first.
    auto rank = [&](int i) {
        const bool late = registeredLast && events[i].eventType == NoltEventType::NoltRegistered;
        // The ranks are 0 timed, 1 untimed, 2 timed registered and 3 untimed registered; ranks 2
        // and 3 occur only with registeredLast.
        return (late ? 2 : 0) + (hasTime(i) ? 0 : 1);
    };
    std::stable_sort(indices.begin(), indices.end(), [&](int a, int b) {
        const int ra = rank(a);
        const int rb = rank(b);
        if (ra != rb)
            return ra < rb;
        // Odd ranks are untimed and compare as equal, so the stable sort keeps their incoming
        // order.
        return (ra % 2 == 0) && at(a) > at(b);
    });
}

QList<int> EventTimes::chronologicalOrder() const {
    QList<int> order(size());
    QList<int> timed;
    for (qsizetype i = 0; i < size(); ++i) {
        order[i] = int(i);
        if (hasTime(i))
            timed.append(int(i));
    }
    QList<int> sorted = timed;
    std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) { return at(a) < at(b); });
    // For times 30, none, 10, 20, the timed indices are 0, 2, 3 and sorted gives 2, 3, 0. Writing
    // them back into the timed slots yields 2, 1, 3, 0, with the untimed event still at position
    // 1.
    for (qsizetype k = 0; k < timed.size(); ++k)
        order[timed[k]] = sorted[k];
    return order;
}
