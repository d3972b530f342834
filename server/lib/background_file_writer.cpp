#include "background_file_writer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool writeFully(int fd, const char *data, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

BackgroundFileWriter::BackgroundFileWriter(int fd)
    : m_fd(fd)
    , m_thread([this] { run(); }) {
    m_current.reserve(kBlockSize);
}

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void BackgroundFileWriter::queueCurrent() {
    std::unique_lock lock(m_mutex);
    m_room.wait(lock, [this] { return m_queue.size() < kMaxQueued || m_failed; });
    m_queue.push_back(std::move(m_current));
    if (!m_spare.empty()) {
        m_current = std::move(m_spare.back());
        m_spare.pop_back();
    } else {
        m_current = {};
        m_current.reserve(kBlockSize);
    }
    m_current.clear();
    lock.unlock();
    m_wake.notify_one();
}

bool BackgroundFileWriter::append(const char *data, std::size_t length) {
    while (length > 0) {
        {
            std::lock_guard lock(m_mutex);
            if (m_failed) {
                return false;
            }
        }
        const std::size_t step = std::min(length, kBlockSize - m_current.size());
        m_current.insert(m_current.end(), data, data + step);
        data += step;
        length -= step;
        if (m_current.size() == kBlockSize) {
            queueCurrent();
        }
    }
    return true;
}

bool BackgroundFileWriter::finish() {
    if (!m_current.empty()) {
        queueCurrent();
    }
    std::unique_lock lock(m_mutex);
    m_room.wait(lock, [this] { return (m_queue.empty() && !m_busy) || m_failed; });
    return !m_failed && ::fdatasync(m_fd) == 0;
}

void BackgroundFileWriter::run() {
    std::size_t written = 0;
    std::size_t unflushed = 0;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_stop) {
            return;
        }
        std::vector<char> block = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        lock.unlock();
        bool ok = writeFully(m_fd, block.data(), block.size());
        if (ok) {
            // A hint: start this block's disk writes now. Errors come from the flushes.
            ::sync_file_range(m_fd, off64_t(written), off64_t(block.size()),
                              SYNC_FILE_RANGE_WRITE);
            written += block.size();
            unflushed += block.size();
            if (unflushed >= kFlushEvery) {
                ok = ::fdatasync(m_fd) == 0;
                unflushed = 0;
            }
        }
        lock.lock();
        m_busy = false;
        if (m_spare.size() < 2) {
            m_spare.push_back(std::move(block));
        }
        if (!ok) {
            m_failed = true;
            m_queue.clear();
        }
        m_room.notify_all();
    }
}
