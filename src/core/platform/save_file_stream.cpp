#include "platform/save_file_stream.h"

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
// Beyond this much unsent data the kernel is asked to start writing it (page-cache mode).
constexpr qint64 kWriteBackWindow = qint64(8) << 20;
} // namespace

#ifdef Q_OS_LINUX

// Full stages go to the disk from a thread of their own; the last, partial stage is written by
// finish() on the caller's thread once the others are done.
class SaveFileStream::DirectWriter {
public:
    static constexpr qsizetype kStageSize = qsizetype(4) << 20;
    static constexpr int kStages = 6;
    // The disk (or the host under a virtual disk) may keep what it was given in a cache of its
    // own and write it out only when flushed. Flushing every few stages, beside the writes,
    // spreads that work over the whole stream instead of leaving it all to commit(); the stages
    // absorb the pauses a flush causes.
    static constexpr qint64 kFlushEvery = qint64(32) << 20;
    // Direct I/O wants buffer, file offset and length aligned to the device's block; a page
    // covers every block size in use.
    static constexpr qsizetype kAlign = 4096;

    // Null when the file system refuses direct I/O.
    static std::unique_ptr<DirectWriter> tryCreate(int fd) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_DIRECT) != 0)
            return nullptr;
        return std::unique_ptr<DirectWriter>(new DirectWriter(fd));
    }

    ~DirectWriter() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_flushWake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        if (m_flusher.joinable())
            m_flusher.join();
        for (char *stage : m_stages)
            std::free(stage);
    }

    bool write(QByteArrayView bytes, QString &error) {
        while (!bytes.isEmpty()) {
            if (m_current < 0 && !takeFreeStage(error))
                return false;
            const qsizetype step = std::min(bytes.size(), kStageSize - m_filled);
            std::memcpy(m_stages[m_current] + m_filled, bytes.data(), size_t(step));
            m_filled += step;
            bytes = bytes.sliced(step);
            if (m_filled == kStageSize) {
                if (!m_thread.joinable()) {
                    // A file that fits in one stage never needs the threads.
                    m_thread = std::thread([this] { run(); });
                    m_flusher = std::thread([this] { runFlusher(); });
                }
                {
                    std::lock_guard lock(m_mutex);
                    m_full.push_back(m_current);
                }
                m_wake.notify_one();
                m_current = -1;
                m_filled = 0;
            }
        }
        return true;
    }

    // Waits for the full stages, then writes the partial one: its aligned part directly, the
    // rest through the page cache.
    bool finish(QString &error) {
        {
            std::unique_lock lock(m_mutex);
            m_idle.wait(lock, [this] {
                return (m_full.empty() && !m_busy && !m_flushing) || !m_error.isEmpty();
            });
            if (!m_error.isEmpty()) {
                error = m_error;
                return false;
            }
        }
        if (m_current < 0)
            return true;
        const char *data = m_stages[m_current];
        const qsizetype aligned = m_filled - m_filled % kAlign;
        QString failure;
        if (!writeAll(data, aligned, failure) || !stopDirect(failure) ||
            !writeAll(data + aligned, m_filled - aligned, failure)) {
            error = failure;
            return false;
        }
        return true;
    }

private:
    explicit DirectWriter(int fd)
        : m_fd(fd) {}

    // Stages are allocated as the file grows, up to kStages.
    bool takeFreeStage(QString &error) {
        std::unique_lock lock(m_mutex);
        if (m_free.empty() && m_stages.size() < std::size_t(kStages)) {
            if (char *stage = static_cast<char *>(std::aligned_alloc(kAlign, kStageSize))) {
                m_stages.push_back(stage);
                m_free.push_back(int(m_stages.size()) - 1);
            } else if (m_stages.empty()) {
                error = QStringLiteral("Out of memory");
                return false;
            }
        }
        m_idle.wait(lock, [this] { return !m_free.empty() || !m_error.isEmpty(); });
        if (!m_error.isEmpty()) {
            error = m_error;
            return false;
        }
        m_current = m_free.front();
        m_free.pop_front();
        return true;
    }

    void runFlusher() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_flushWake.wait(lock, [this] { return m_stop || m_flushing; });
            if (m_stop)
                return;
            lock.unlock();
            const bool ok = ::fdatasync(m_fd) == 0;
            const QString failure = ok ? QString() : qt_error_string(errno);
            lock.lock();
            m_flushing = false;
            if (!ok && m_error.isEmpty()) {
                m_error = failure;
                m_full.clear();
            }
            m_idle.notify_all();
        }
    }

    void run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_full.empty(); });
            if (m_stop)
                return;
            const int stage = m_full.front();
            m_full.pop_front();
            m_busy = true;
            lock.unlock();
            QString failure;
            bool ok = writeAll(m_stages[stage], kStageSize, failure);
            m_unflushed += kStageSize;
            lock.lock();
            if (ok && m_unflushed >= kFlushEvery && !m_flushing) {
                m_flushing = true;
                m_unflushed = 0;
                m_flushWake.notify_one();
            }
            m_busy = false;
            m_free.push_back(stage);
            if (!ok && m_error.isEmpty()) {
                m_error = failure;
                m_full.clear();
            }
            m_idle.notify_all();
        }
    }

    bool stopDirect(QString &error) {
        if (!m_direct)
            return true;
        const int flags = ::fcntl(m_fd, F_GETFL);
        if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags & ~O_DIRECT) != 0) {
            error = qt_error_string(errno);
            return false;
        }
        m_direct = false;
        return true;
    }

    // Only one thread writes at a time: the stage thread, or finish() once it is idle.
    bool writeAll(const char *data, qsizetype size, QString &error) {
        while (size > 0) {
            const ssize_t n = ::write(m_fd, data, size_t(size));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == EINVAL && m_direct) {
                // The file system took the flag but refuses the write (a larger block size, or
                // no direct I/O after all): go on through the page cache.
                if (!stopDirect(error))
                    return false;
                continue;
            }
            if (n <= 0) {
                error = n < 0 ? qt_error_string(errno) : QStringLiteral("Nothing could be written");
                return false;
            }
            // A short direct write leaves the file offset unaligned; the next direct write then
            // fails with EINVAL and the rest goes through the page cache.
            data += n;
            size -= n;
        }
        return true;
    }

    const int m_fd;
    qint64 m_unflushed = 0;
    bool m_direct = true;
    std::vector<char *> m_stages;
    int m_current = -1;
    qsizetype m_filled = 0;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<int> m_full;
    std::deque<int> m_free;
    std::condition_variable m_flushWake;
    bool m_busy = false;
    bool m_flushing = false;
    bool m_stop = false;
    QString m_error;
    std::thread m_thread;
    std::thread m_flusher;
};

#else

class SaveFileStream::DirectWriter {
public:
    static std::unique_ptr<DirectWriter> tryCreate(int) { return nullptr; }
    bool write(QByteArrayView, QString &) { return false; }
    bool finish(QString &) { return false; }
};

#endif

SaveFileStream::SaveFileStream(const QString &path)
    : m_path(path)
    , m_file(path) {}

SaveFileStream::~SaveFileStream() {
    // The stage thread stops before the file it writes to is closed and removed.
    if (m_open)
        cancel();
}

bool SaveFileStream::open() {
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_error = m_file.errorString();
        return false;
    }
    m_open = true;
    m_direct = DirectWriter::tryCreate(m_file.handle());
    return true;
}

bool SaveFileStream::isDirect() const {
    return m_direct != nullptr;
}

void SaveFileStream::fail(const QString &error) {
    if (m_error.isEmpty())
        m_error = error;
}

bool SaveFileStream::write(QByteArrayView bytes) {
    if (!m_open || !m_error.isEmpty()) {
        fail(QStringLiteral("The file is not open for writing"));
        return false;
    }
    if (bytes.isEmpty())
        return true;
    QString error;
    if (m_direct ? !m_direct->write(bytes, error) : !writeBuffered(bytes)) {
        fail(error.isEmpty() ? m_file.errorString() : error);
        return false;
    }
    m_size += bytes.size();
    return true;
}

bool SaveFileStream::writeBuffered(QByteArrayView bytes) {
    if (m_file.write(bytes.data(), bytes.size()) != bytes.size())
        return false;
#ifdef Q_OS_LINUX
    // Only a hint: the final flush reports any write error.
    const qint64 end = m_size + bytes.size();
    if (end - m_writeBackStart >= kWriteBackWindow) {
        ::sync_file_range(m_file.handle(), m_writeBackStart, end - m_writeBackStart,
                          SYNC_FILE_RANGE_WRITE);
        m_writeBackStart = end;
    }
#endif
    return true;
}

bool SaveFileStream::commit() {
    if (!m_open || !m_error.isEmpty()) {
        fail(QStringLiteral("The file is not open for writing"));
        cancel();
        return false;
    }
    if (m_direct) {
        QString error;
        const bool finished = m_direct->finish(error);
        m_direct.reset();
        if (!finished) {
            fail(error);
            cancel();
            return false;
        }
    }
    m_open = false;
    if (!m_file.commit()) {
        fail(m_file.errorString());
        return false;
    }
    return true;
}

void SaveFileStream::cancel() {
    m_direct.reset();
    if (m_open) {
        // A cancelled QSaveFile's commit() removes the temporary file and reports failure.
        m_file.cancelWriting();
        m_file.commit();
        m_open = false;
    }
    fail(QStringLiteral("The file was not saved"));
}

QString SaveFileStream::errorString() const {
    return m_error;
}
