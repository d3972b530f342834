#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

// A request to stop one piece of work, shared by whoever may ask for it (the jobs page's
// "Cancel") and the work itself: background threads poll isCancelled() between blocks, and
// transfers on the user-interface thread register a reaction (aborting their reply). Copies share
// one state; a default-made token is a live token that nobody has cancelled yet.
class CancelToken {
public:
    CancelToken();

    // Marks the work cancelled and runs the registered reactions once, on the calling thread.
    void cancel();
    bool isCancelled() const;
    // Throws OperationCancelled once cancelled.
    void throwIfCancelled() const;

    // Keeps a reaction registered while it lives.
    class Registration {
    public:
        Registration() = default;
        Registration(Registration &&other) noexcept;
        Registration &operator=(Registration &&other) noexcept;
        Registration(const Registration &) = delete;
        Registration &operator=(const Registration &) = delete;
        ~Registration();

    private:
        friend class CancelToken;
        struct State;
        void release();
        Registration(std::shared_ptr<State> state, quint64 id)
            : m_state(std::move(state))
            , m_id(id) {}
        std::shared_ptr<State> m_state;
        quint64 m_id = 0;
    };
    // Runs `reaction` when the token is cancelled, at once when it already is. The reaction
    // runs on the thread that cancels; it must not throw.
    [[nodiscard]] Registration onCancel(std::function<void()> reaction) const;

private:
    std::shared_ptr<Registration::State> m_state;
};
