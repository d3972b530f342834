#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// Writes an upload to its file from a thread of its own, so that the thread receiving the body
// only decrypts, hashes and copies: the page cache costs about a CPU second per gigabyte in a
// small virtual machine's kernel, and the disk flush at the end would otherwise wait for the
// whole file. Each full block's disk writes are started at once and the file is flushed every
// few blocks, so finish() has only the last few megabytes to flush.
class BackgroundFileWriter {
public:
    static constexpr std::size_t kBlockSize = std::size_t(1) << 20;
    static constexpr std::size_t kMaxQueued = 16;
    static constexpr std::size_t kFlushEvery = std::size_t(32) << 20;

    // Takes no ownership of `fd`.
    explicit BackgroundFileWriter(int fd);
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter &) = delete;
    BackgroundFileWriter &operator=(const BackgroundFileWriter &) = delete;

    // false once a write failed. Waits while kMaxQueued blocks are queued.
    bool append(const char *data, std::size_t length);
    // Writes the rest and flushes the file to the disk; false on any failure.
    bool finish();

private:
    void run();
    void queueCurrent();

    int m_fd;
    std::vector<char> m_current;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_room;
    std::deque<std::vector<char>> m_queue;
    std::vector<std::vector<char>> m_spare;
    bool m_busy = false;
    bool m_stop = false;
    bool m_failed = false;
    std::thread m_thread;
};
