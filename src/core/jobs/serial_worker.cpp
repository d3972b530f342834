/*
 * Runs jobs one at a time on a single thread, with a bounded queue and a failure that stays set
 * once it happens. post() and drain() wait on m_progress, and run() waits on m_wake. All of them
 * share the deque, the busy flag and the first stored exception under one mutex. After a job
 * throws, the queue is cleared and every later post() or drain() rethrows that same exception.
 */
#include "jobs/serial_worker.h"

#include "platform/thread_priority.h"

SerialWorker::SerialWorker(std::size_t maxPending, Priority priority)
    : m_maxPending(maxPending)
    , m_priority(priority)
    , m_thread([this] { run(); }) {}

SerialWorker::~SerialWorker() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        // Jobs still waiting are dropped without running; a job already running finishes before
        // join() returns.
        m_jobs.clear();
    }
    m_wake.notify_all();
    m_thread.join();
}

void SerialWorker::rethrowLocked() {
    if (m_error)
        std::rethrow_exception(m_error);
}

void SerialWorker::post(std::function<void()> job) {
    std::unique_lock lock(m_mutex);
    // With maxPending 4, a fifth post blocks until run() takes a job off the front. A stored error
    // also releases the wait, so the poster rethrows instead of waiting forever.
    m_progress.wait(lock, [this] { return m_jobs.size() < m_maxPending || m_error; });
    rethrowLocked();
    m_jobs.push_back(std::move(job));
    lock.unlock();
    m_wake.notify_one();
}

void SerialWorker::drain() {
    std::unique_lock lock(m_mutex);
    // run() pops a job before running it, so the deque can be empty while a job still runs; m_busy
    // makes drain wait for that job as well.
    m_progress.wait(lock, [this] { return (m_jobs.empty() && !m_busy) || m_error; });
    rethrowLocked();
}

void SerialWorker::run() {
    if (m_priority == Priority::background)
        lowerCurrentThreadPriority(5);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_stop)
            return;
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_busy = true;
        lock.unlock();
        std::exception_ptr error;
        try {
            job();
        } catch (...) {
            error = std::current_exception();
        }
        job = nullptr; // release what the job held before taking the lock
        lock.lock();
        m_busy = false;
        // Only the first error is kept; errors from jobs already running are discarded.
        if (error && !m_error) {
            m_error = error;
            m_jobs.clear();
        }
        m_progress.notify_all();
    }
}
