#include "api/event_page_guard.h"

#include "api/answer_limits.h"

#include <QHash>

bool EventPageGuard::accept(const QList<EventModel> &page, qint64 skip) {
    if (page.isEmpty())
        return false;
    if (m_total + page.size() > m_maxEvents)
        throw AnswerLimitError::tooManyEvents(m_maxEvents);
    // A page counts as new when one of its events has not been seen before. Two equal records
    // (the same event listed twice) are one event here; a real history of events without ids
    // that repeat whole pages does not occur.
    bool anyNew = false;
    for (const EventModel &event : page)
        anyNew = m_seen.insert(qHash(event.toJson())).second || anyNew;
    if (!anyNew)
        throw AnswerLimitError::eventsRepeated(skip);
    m_total += page.size();
    return true;
}
