/*
 * Folds a worker thread's progress posts into at most one queued delivery on the receiver's
 * thread. post() stores the value and emits only when no delivery is pending. The queued lambda
 * clears the flag and reads the latest value, so posts made in the meantime merge into that one
 * delivery.
 */
#include "jobs/progress_relay.h"

std::shared_ptr<ProgressRelay> ProgressRelay::create(QObject *receiver,
                                                     std::function<void(double)> deliver) {
    // deleteLater hands destruction to the event loop of the relay's own thread, whichever thread
    // drops the last reference.
    return std::shared_ptr<ProgressRelay>(new ProgressRelay(receiver, std::move(deliver)),
                                          [](ProgressRelay *relay) { relay->deleteLater(); });
}

ProgressRelay::ProgressRelay(QObject *receiver, std::function<void(double)> deliver)
    : m_state(std::make_shared<State>()) {
    m_state->deliver = std::move(deliver);
    // The delivery holds the state, not the relay, which may be gone by then.
    connect(
        this, &ProgressRelay::posted, receiver,
        [state = m_state] {
            state->pending.store(false);
            if (state->deliver)
                state->deliver(state->latest.load());
        },
        Qt::QueuedConnection);
}

void ProgressRelay::post(double value) {
    m_state->latest.store(value);
    // exchange returns the old flag, so only the post that turns it from false to true emits.
    if (!m_state->pending.exchange(true))
        emit posted();
}
