#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

// One thread that runs posted jobs in the order they were posted. The poster is held back while
// `maxPending` jobs wait, which bounds the memory the jobs keep alive. A job's failure is
// rethrown to the poster by the next post() or by drain(); later jobs are then skipped.
class SerialWorker {
public:
    // A background worker runs at a lower scheduling priority than its poster, so that on a
    // machine with fewer cores than busy threads the poster, usually the one serial step of a
    // pipeline, keeps its core and the workers take the rest.
    enum class Priority { normal, background };

    explicit SerialWorker(std::size_t maxPending = 4, Priority priority = Priority::normal);
    ~SerialWorker();
    SerialWorker(const SerialWorker &) = delete;
    SerialWorker &operator=(const SerialWorker &) = delete;

    void post(std::function<void()> job);
    // Waits until every posted job has run.
    void drain();

private:
    void run();
    void rethrowLocked();

    std::size_t m_maxPending;
    Priority m_priority;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_progress;
    std::deque<std::function<void()>> m_jobs;
    bool m_busy = false;
    bool m_stop = false;
    std::exception_ptr m_error;
    std::thread m_thread;
};
