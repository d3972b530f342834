#pragma once

#include "models/event_model.h"

#include <QList>

#include <limits>
#include <vector>

// Orders of events by time. Timestamps are parsed once (parseWireDateTime) into
// milliseconds since the epoch; a missing or unparsable timestamp has no time.
class EventTimes {
public:
    static constexpr qint64 kNoTime = std::numeric_limits<qint64>::min();

    EventTimes() = default;
    explicit EventTimes(const QList<EventModel> &events);
    static qint64 parse(const std::optional<QString> &timestamp);

    qint64 at(qsizetype event) const { return m_times[size_t(event)]; }
    bool hasTime(qsizetype event) const { return at(event) != kNoTime; }
    qsizetype size() const { return qsizetype(m_times.size()); }

    // Sorts event indices newest first; events without a time follow, in the order
    // they had. Stable. With `registeredLast`, events of type NoltRegistered go after
    // all others, each group ordered as above.
    void sortNewestFirst(QList<int> &indices, const QList<EventModel> &events,
                         bool registeredLast) const;

    // The indices 0..n-1 in time order, oldest first; stable; an event without a
    // time keeps its own position and the timed events fill the other places.
    QList<int> chronologicalOrder() const;

private:
    std::vector<qint64> m_times;
};
