// Waiting for the event loop inside coroutines: after a delay, or at a timer's next timeout.
#include "platform/timer_wait.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Runs the event loop until `condition` holds, for at most ten seconds.
bool waitFor(const std::function<bool()> &condition) {
    const QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

QCoro::Task<> markAfter(std::chrono::milliseconds delay, QStringList *order, QString mark) {
    co_await Delay(delay);
    order->append(mark);
}

QCoro::Task<> markAtTimeout(QTimer *timer, bool *done) {
    NextTimeout timeout(timer);
    co_await timeout;
    *done = true;
}

TEST(TimerWait, ADelayGoesOnFromTheEventLoopAfterWhatWasQueued) {
    QStringList order;
    QMetaObject::invokeMethod(
        qApp, [&order] { order << QStringLiteral("queued"); }, Qt::QueuedConnection);
    QCoro::Task<> later = markAfter(30ms, &order, QStringLiteral("later"));
    QCoro::Task<> now = markAfter(0ms, &order, QStringLiteral("now"));
    order << QStringLiteral("started"); // neither went on inside its own call
    ASSERT_TRUE(waitFor([&] { return order.size() == 4; }));
    EXPECT_EQ(order, (QStringList{"started", "queued", "now", "later"}));
    EXPECT_TRUE(later.isReady() && now.isReady());
}

TEST(TimerWait, NextTimeoutGoesOnOnlyWhenTheTimerFires) {
    QTimer timer;
    timer.setSingleShot(true);
    bool done = false;
    QCoro::Task<> waiting = markAtTimeout(&timer, &done);
    QCoreApplication::processEvents();
    EXPECT_FALSE(done); // a timer nobody started
    timer.start(0);
    ASSERT_TRUE(waitFor([&] { return done; }));

    // Each wait is for one timeout: the next one is waited for anew.
    bool again = false;
    QCoro::Task<> second = markAtTimeout(&timer, &again);
    QCoreApplication::processEvents();
    EXPECT_FALSE(again);
    timer.start(0);
    ASSERT_TRUE(waitFor([&] { return again; }));
}

TEST(TimerWait, AGoneTimerEndsNoWaitByItself) {
    // Gone before the wait: nothing to wait for.
    bool done = false;
    QCoro::Task<> none = markAtTimeout(nullptr, &done);
    EXPECT_TRUE(done);

    // Gone while waited for: the waiter is not woken by the destruction.
    auto *timer = new QTimer;
    timer->setSingleShot(true);
    timer->start(0);
    bool woken = false;
    QCoro::Task<> waiting = markAtTimeout(timer, &woken);
    delete timer;
    QCoreApplication::processEvents();
    EXPECT_FALSE(woken);
}

} // namespace
