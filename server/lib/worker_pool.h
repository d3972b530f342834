#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Threads that run jobs in the order given, started as the jobs need them, up to a maximum.
// Jobs that block (the database, password hashing, disk writes) run here, never on the threads
// that move bytes for the connections.
class WorkerPool {
public:
    explicit WorkerPool(std::size_t maxThreads);
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    // False once the pool stops: the job is dropped unrun.
    bool post(std::function<void()> job);
    // Drops the jobs not yet started, waits for the running ones and ends the threads.
    void stop();

private:
    void work();

    std::size_t m_max;
    std::size_t m_idle = 0;
    bool m_stopping = false;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
};
