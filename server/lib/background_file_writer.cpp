/*
 * Moves an upload's bytes from the caller's thread to a writer thread through a pool of reusable
 * kBlockSize blocks. append() fills the current block and queues it once full. run(), on the
 * writer thread, takes queued blocks in order, passes each to onBlock, writes it and puts it back
 * on the free list. m_mutex guards the queue, the free list, m_busy and m_stop. m_wake wakes the
 * writer, and m_room wakes callers waiting for a free block or for the queue to drain. finish()
 * must come before destruction for the last bytes to reach the file, because run() returns as soon
 * as m_stop is set.
 */
#include "background_file_writer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

BackgroundFileWriter::BackgroundFileWriter(int fd,
                                           std::function<void(const char *, std::size_t)> onBlock)
    : m_fd(fd)
    , m_onBlock(std::move(onBlock))
    , m_thread([this] { run(); }) {}

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
    // Freed only after join(), because the writer may still hold a block until it returns.
    // m_allocated holds every block, including one left in m_current.
    for (char *block : m_allocated) {
        std::free(block);
    }
}

bool BackgroundFileWriter::takeBlock() {
    std::unique_lock lock(m_mutex);
    // Blocks are allocated lazily, up to kMaxQueued + 2 (18): the queued ones, one the writer
    // holds and one being filled. Past that, the caller waits on m_room for the writer to hand one
    // back.
    if (m_free.empty() && m_allocated.size() < kMaxQueued + 2) {
        char *block = static_cast<char *>(std::malloc(kBlockSize));
        if (block == nullptr) {
            m_error = ENOMEM;
            m_failed = true;
            return false;
        }
        m_allocated.push_back(block);
        m_free.push_back(block);
    }
    // A failure also ends the wait, so a caller never sleeps after the writer has given up on the
    // upload.
    m_room.wait(lock, [this] { return !m_free.empty() || m_failed; });
    if (m_failed) {
        return false;
    }
    m_current = Block{m_free.back(), 0};
    m_free.pop_back();
    return true;
}

void BackgroundFileWriter::queueCurrent() {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(m_current);
    }
    // The queued block belongs to the writer until it comes back through m_free. Clearing
    // m_current makes the next append take a fresh block.
    m_current = Block{};
    m_wake.notify_one();
}

bool BackgroundFileWriter::append(const char *data, std::size_t length) {
    while (length > 0) {
        if (m_current.data == nullptr && !takeBlock()) {
            return false;
        }
        // Example: appending 2.5 MiB to an empty writer queues two full blocks and leaves 0.5 MiB
        // in m_current, to be queued by later appends or by finish().
        const std::size_t step = std::min(length, kBlockSize - m_current.size);
        std::memcpy(m_current.data + m_current.size, data, step);
        m_current.size += step;
        data += step;
        length -= step;
        if (m_current.size == kBlockSize) {
            queueCurrent();
        }
    }
    // A failure on the writer thread shows up here on a call after the one whose bytes failed.
    return !m_failed;
}

bool BackgroundFileWriter::finish() {
    if (m_current.data != nullptr) {
        queueCurrent();
    }
    std::unique_lock lock(m_mutex);
    // m_busy covers the block the writer has popped but not yet written, so an empty queue alone
    // does not mean every byte is in the file.
    m_room.wait(lock, [this] { return (m_queue.empty() && !m_busy) || m_failed; });
    if (m_failed) {
        return false;
    }
    // The periodic flushes in run() leave only the bytes written since the last one for this call.
    if (::fdatasync(m_fd) != 0) {
        m_error = errno;
        m_failed = true;
        return false;
    }
    return true;
}

int BackgroundFileWriter::writeBlock(const Block &block) {
    const char *data = block.data;
    std::size_t length = block.size;
    while (length > 0) {
        const ssize_t written = ::write(m_fd, data, length);
        // An interrupted write is retried. A write of zero bytes is turned into EIO so that the
        // loop cannot spin.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return written < 0 ? errno : EIO;
        }
        data += written;
        length -= static_cast<std::size_t>(written);
    }
    return 0;
}

void BackgroundFileWriter::run() {
    // written is this writer's running byte count, used as each block's start offset for
    // sync_file_range. unflushed counts bytes since the last fdatasync. Only this thread touches
    // them.
    std::size_t written = 0;
    std::size_t unflushed = 0;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        // m_stop is checked before the queue, so blocks still queued at destruction are never
        // written.
        if (m_stop) {
            return;
        }
        const Block block = m_queue.front();
        m_queue.pop_front();
        m_busy = true;
        // Unlocked for the callback and the write, so append() can keep filling and queueing
        // blocks meanwhile.
        lock.unlock();
        if (m_onBlock) {
            m_onBlock(block.data, block.size);
        }
        int error = writeBlock(block);
        bool ok = error == 0;
        if (ok) {
            // A hint: start this block's disk writes now. Errors come from the flushes.
            ::sync_file_range(m_fd, off64_t(written), off64_t(block.size), SYNC_FILE_RANGE_WRITE);
        }
        written += block.size;
        unflushed += block.size;
        // With 1 MiB blocks and a 32 MiB threshold, every 32nd block is followed by an fdatasync.
        if (ok && unflushed >= kFlushEvery) {
            ok = ::fdatasync(m_fd) == 0;
            error = ok ? 0 : errno;
            unflushed = 0;
        }
        lock.lock();
        m_busy = false;
        m_free.push_back(block.data);
        if (!ok) {
            m_error = error;
            m_failed = true;
            // Clearing the queue lets finish() stop waiting. Those blocks stay in m_allocated and
            // are freed by the destructor.
            m_queue.clear();
        }
        // notify_all, because both takeBlock() and finish() may be waiting on m_room.
        m_room.notify_all();
    }
}
