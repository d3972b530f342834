/*
 * Copies of a CancelToken share one State, guarded by a mutex, which holds the cancelled flag and
 * the reactions registered by onCancel under increasing ids. cancel takes the reactions out under
 * the lock and runs them after releasing it, so a reaction may itself register or release without
 * deadlocking. A Registration removes its reaction by id when it is destroyed or overwritten.
 */
#include "jobs/cancel_token.h"

#include "exceptions/operation_cancelled.h"

#include <vector>

struct CancelToken::Registration::State {
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    quint64 nextId = 1;
    std::map<quint64, std::function<void()>> reactions;
};

CancelToken::CancelToken()
    : m_state(std::make_shared<Registration::State>()) {}

void CancelToken::cancel() {
    std::vector<std::function<void()>> reactions;
    {
        std::lock_guard lock(m_state->mutex);
        // exchange lets only the first cancel collect and run the reactions.
        if (m_state->cancelled.exchange(true))
            return;
        for (auto &[id, reaction] : m_state->reactions)
            reactions.push_back(std::move(reaction));
        m_state->reactions.clear();
    }
    for (const auto &reaction : reactions)
        reaction();
}

bool CancelToken::isCancelled() const {
    return m_state->cancelled.load();
}

void CancelToken::throwIfCancelled() const {
    if (isCancelled())
        throw OperationCancelled();
}

CancelToken::Registration CancelToken::onCancel(std::function<void()> reaction) const {
    {
        std::lock_guard lock(m_state->mutex);
        if (!m_state->cancelled) {
            const quint64 id = m_state->nextId++;
            m_state->reactions.emplace(id, std::move(reaction));
            return Registration(m_state, id);
        }
    }
    // Registering after cancellation runs the reaction at once, outside the lock, and returns an
    // empty Registration that releases nothing.
    reaction();
    return {};
}

CancelToken::Registration::Registration(Registration &&other) noexcept
    : m_state(std::move(other.m_state))
    , m_id(other.m_id) {
    // Id 0 marks an empty or moved-from registration; real ids start at 1.
    other.m_id = 0;
}

CancelToken::Registration &CancelToken::Registration::operator=(Registration &&other) noexcept {
    if (this != &other) {
        release();
        m_state = std::move(other.m_state);
        m_id = other.m_id;
        other.m_id = 0;
    }
    return *this;
}

CancelToken::Registration::~Registration() {
    release();
}

void CancelToken::Registration::release() {
    if (!m_state || m_id == 0)
        return;
    std::lock_guard lock(m_state->mutex);
    m_state->reactions.erase(m_id);
    m_id = 0;
}
