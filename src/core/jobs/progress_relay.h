#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

// Carries a background thread's latest progress figure to the thread the relay was made on. The
// worker posts as often as it likes; at most one delivery waits at a time and it hands over the
// latest figure, so a fast worker costs a bounded number of events. The worker shares nothing
// else with the receiving side. Deliveries stop when `receiver` is gone.
//
// Made by create(): the worker keeps the relay in its work, and whichever thread lets go of it
// last, it is deleted on its own thread; a delivery still on its way then still arrives.
class ProgressRelay : public QObject {
    Q_OBJECT
public:
    static std::shared_ptr<ProgressRelay> create(QObject *receiver,
                                                 std::function<void(double)> deliver);

    // Thread-safe.
    void post(double value);

signals:
    void posted();

private:
    struct State {
        std::function<void(double)> deliver;
        std::atomic<double> latest{0.0};
        std::atomic<bool> pending{false};
    };
    ProgressRelay(QObject *receiver, std::function<void(double)> deliver);

    std::shared_ptr<State> m_state;
};
