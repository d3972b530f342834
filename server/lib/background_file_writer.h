#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Writes an upload to its file from a thread of its own, so that the thread receiving the body
// only decrypts and copies. The writer thread also runs `onBlock` on each block before writing
// it (the upload's digest), which spreads the work of one upload over two cores: on a small
// virtual machine writing through the page cache alone costs about a CPU second per gigabyte.
// Each block's disk writes are started at once and the file is flushed every few blocks, so
// finish() has only the last few megabytes left to flush instead of the whole file. (The page
// cache is kept: a file just uploaded is often fetched again soon, and O_DIRECT writes made
// such downloads read the disk.)
class BackgroundFileWriter {
public:
    static constexpr std::size_t kBlockSize = std::size_t(1) << 20;
    static constexpr std::size_t kMaxQueued = 16;
    static constexpr std::size_t kFlushEvery = std::size_t(32) << 20;

    // Takes no ownership of `fd`. `onBlock` runs on the writer thread, in order.
    BackgroundFileWriter(int fd, std::function<void(const char *, std::size_t)> onBlock);
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter &) = delete;
    BackgroundFileWriter &operator=(const BackgroundFileWriter &) = delete;

    // false once a write failed. Waits while kMaxQueued blocks are queued.
    bool append(const char *data, std::size_t length);
    // Writes the rest and flushes the file to the disk; false on any failure. `onBlock` has
    // seen every byte once it returns true.
    bool finish();
    // The errno of the first failure (ENOSPC when the disk is full), 0 while none.
    int error() const { return m_error; }

private:
    struct Block {
        char *data = nullptr;
        std::size_t size = 0;
    };

    void run();
    bool takeBlock();
    void queueCurrent();
    // 0, or the errno of the failure.
    int writeBlock(const Block &block);

    int m_fd;
    std::function<void(const char *, std::size_t)> m_onBlock;
    Block m_current;
    std::vector<char *> m_allocated;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_room;
    std::deque<Block> m_queue;
    std::vector<char *> m_free;
    bool m_busy = false;
    bool m_stop = false;
    // Set under m_mutex (the waits depend on it), read without it on every append.
    std::atomic<bool> m_failed{false};
    std::atomic<int> m_error{0};
    std::thread m_thread;
};
