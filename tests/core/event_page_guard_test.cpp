// The rules that end the reading of a Nolt's event history: the empty page, a page that brings
// nothing new, and the cap on the number of events.
#include "api/answer_limits.h"
#include "api/event_page_guard.h"

#include <gtest/gtest.h>

namespace {

QList<EventModel> events(int first, int count) {
    QList<EventModel> page;
    for (int i = first; i < first + count; ++i) {
        EventModel event;
        event.eventId = QStringLiteral("e%1").arg(i);
        page.append(event);
    }
    return page;
}

AnswerLimitError::Kind refusal(EventPageGuard &guard, const QList<EventModel> &page) {
    try {
        guard.accept(page, 0);
    } catch (const AnswerLimitError &error) {
        return error.kind();
    }
    ADD_FAILURE() << "the page was accepted";
    return AnswerLimitError::Kind::answerTooLarge;
}

TEST(EventPageGuard, EndsOnAnEmptyPageAndCountsWhatCame) {
    EventPageGuard guard;
    EXPECT_TRUE(guard.accept(events(0, 50), 0));
    EXPECT_TRUE(guard.accept(events(50, 3), 50));
    EXPECT_FALSE(guard.accept({}, 100));
    EXPECT_EQ(guard.total(), 53);
}

TEST(EventPageGuard, APageWithoutAnyNewEventStopsTheReading) {
    EventPageGuard guard;
    ASSERT_TRUE(guard.accept(events(0, 50), 0));
    ASSERT_TRUE(guard.accept(events(50, 50), 50));
    // Partly new: still a page of the history.
    EXPECT_TRUE(guard.accept(events(90, 50), 100));
    EXPECT_EQ(refusal(guard, events(0, 50)), AnswerLimitError::Kind::eventsRepeated);
    EXPECT_EQ(refusal(guard, events(20, 10)), AnswerLimitError::Kind::eventsRepeated);
}

TEST(EventPageGuard, AHistoryPastTheCapStopsWithItsOwnError) {
    EventPageGuard guard(120);
    EXPECT_TRUE(guard.accept(events(0, 50), 0));
    EXPECT_TRUE(guard.accept(events(50, 50), 50));
    EXPECT_TRUE(guard.accept(events(100, 20), 100)); // exactly at the cap
    EXPECT_EQ(refusal(guard, events(120, 1)), AnswerLimitError::Kind::tooManyEvents);
    EXPECT_EQ(AnswerLimits::kMaxEvents, 1000000);
    EXPECT_NE(QString::fromUtf8(AnswerLimitError::tooManyEvents().what()).indexOf("1000000"), -1);
}

} // namespace
