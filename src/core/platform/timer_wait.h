#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <coroutine>

// Waits for the event loop of the awaiting thread inside a coroutine. (QCoro's own timer waits
// hand QTimer's private signal argument to their slot as a reference bound to null, which is
// undefined behaviour; the slots here take no argument.)

// Goes on after `delay`, from the event loop: `co_await Delay(0ms)` lets the loop run what is
// already queued first.
class Delay {
public:
    explicit Delay(std::chrono::milliseconds delay)
        : m_delay(delay) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) const {
        QTimer::singleShot(m_delay, [waiter] { waiter.resume(); });
    }
    void await_resume() const noexcept {}

private:
    std::chrono::milliseconds m_delay;
};

// Goes on at the next timeout of `timer`, which whoever holds it starts; at once when the timer
// is already gone. A timer destroyed before it fires leaves the waiter waiting: nothing of what
// the waiter expected has happened.
class NextTimeout {
public:
    explicit NextTimeout(QTimer *timer)
        : m_timer(timer) {}

    bool await_ready() const noexcept { return m_timer.isNull(); }
    void await_suspend(std::coroutine_handle<> waiter) const {
        QObject::connect(
            m_timer.data(), &QTimer::timeout, m_timer.data(), [waiter] { waiter.resume(); },
            Qt::SingleShotConnection);
    }
    void await_resume() const noexcept {}

private:
    QPointer<QTimer> m_timer;
};
