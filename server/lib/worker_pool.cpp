/*
 * Runs posted jobs on threads that the pool starts only when queued jobs outnumber idle ones, up
 * to m_max; post, work and stop share the queue, the idle count and the stop flag under one mutex.
 */
#include "worker_pool.h"

#include <system_error>

WorkerPool::WorkerPool(std::size_t maxThreads)
    : m_max(maxThreads == 0 ? 1 : maxThreads) {}

WorkerPool::~WorkerPool() {
    stop();
}

bool WorkerPool::post(std::function<void()> job) {
    std::lock_guard lock(m_mutex);
    if (m_stopping) {
        return false;
    }
    m_jobs.push_back(std::move(job));
    // With 2 idle threads and 3 queued jobs a new thread starts; a failed start leaves the job
    // queued.
    if (m_jobs.size() > m_idle && m_threads.size() < m_max) {
        try {
            m_threads.emplace_back([this] { work(); });
        } catch (const std::system_error &) {
            // No thread to spare: the job waits for a running one.
        }
    }
    m_wake.notify_one();
    return true;
}

void WorkerPool::work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        --m_idle;
        if (m_stopping) {
            return;
        }
        auto job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job();
        job = nullptr; // what the job holds is released before the thread waits again
        lock.lock();
    }
}

void WorkerPool::stop() {
    std::vector<std::thread> threads;
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        // The threads and queue are taken under the lock but joined outside it, so finishing
        // workers can relock; queued jobs are destroyed unrun.
        threads.swap(m_threads);
        dropped.swap(m_jobs);
    }
    m_wake.notify_all();
    for (auto &thread : threads) {
        thread.join();
    }
}
