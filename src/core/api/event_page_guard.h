#pragma once

#include "api/answer_limits.h"
#include "models/event_model.h"

#include <QList>

#include <unordered_set>

// Watches the pages of a Nolt's event history as they arrive, so that a server that ignores
// "skip" (answering the same page again and again) or never ends the list cannot keep the
// client reading and growing for ever.
class EventPageGuard {
public:
    explicit EventPageGuard(qint64 maxEvents = AnswerLimits::kMaxEvents)
        : m_maxEvents(maxEvents) {}

    // False for an empty page, the end of the history. Throws AnswerLimitError when the page
    // brings no event that an earlier page did not bring already, or when the history grows
    // past `maxEvents`.
    bool accept(const QList<EventModel> &page, qint64 skip);
    qint64 total() const { return m_total; }

private:
    std::unordered_set<size_t> m_seen; // a digest of each event's record
    qint64 m_maxEvents;
    qint64 m_total = 0;
};
