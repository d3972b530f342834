#include "platform/save_file_stream.h"

#include <array>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

#ifdef Q_OS_UNIX

// Full stages go to the file from a thread of their own, and a second thread flushes what was
// written every few stages; the last, partial stage is written by finish() on the caller's
// thread once the others are done.
class SaveFileStream::StageWriter {
public:
    static constexpr qsizetype kStageSize = qsizetype(4) << 20;
    static constexpr int kStages = 6;
    // The disk (or the host under a virtual disk) may keep what it was given in a cache of its
    // own and write it out only when flushed. Flushing every few stages, beside the writes,
    // spreads that work over the whole stream instead of leaving it all to commit(); the stages
    // absorb the pauses a flush causes.
    static constexpr qint64 kFlushEvery = qint64(32) << 20;

    StageWriter(int fd, bool dropBehind)
        : m_fd(fd)
        , m_dropBehind(dropBehind) {}

    ~StageWriter() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_flushWake.notify_all();
        if (m_writer.joinable())
            m_writer.join();
        if (m_flusher.joinable())
            m_flusher.join();
        for (int i = 0; i < m_stageCount; ++i)
            std::free(m_stages[std::size_t(i)]);
    }

    bool write(QByteArrayView bytes, QString &error) {
        while (!bytes.isEmpty()) {
            if (m_current < 0 && !takeFreeStage(error))
                return false;
            const qsizetype step = std::min(bytes.size(), kStageSize - m_filled);
            std::memcpy(m_stages[std::size_t(m_current)] + m_filled, bytes.data(), size_t(step));
            m_filled += step;
            bytes = bytes.sliced(step);
            if (m_filled == kStageSize) {
                if (!m_writer.joinable()) {
                    // A file that fits in one stage never needs the threads.
                    m_writer = std::thread([this] { runWriter(); });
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

    // Waits for the full stages and any flush, then writes the partial stage.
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
        return m_current < 0 || writeAll(m_stages[std::size_t(m_current)], m_filled, error);
    }

private:
    // Stages are allocated as the file grows, up to kStages.
    bool takeFreeStage(QString &error) {
        std::unique_lock lock(m_mutex);
        if (m_free.empty() && m_stageCount < kStages) {
            if (char *stage = static_cast<char *>(std::malloc(kStageSize))) {
                m_stages[std::size_t(m_stageCount)] = stage;
                m_free.push_back(m_stageCount++);
            } else if (m_stageCount == 0) {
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

    void runWriter() {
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
            const bool ok = writeAll(m_stages[std::size_t(stage)], kStageSize, failure);
#ifdef Q_OS_LINUX
            // Start the disk writes of this stage now rather than when the kernel gets to them:
            // a hint, any error still comes from the flush.
            if (ok)
                ::sync_file_range(m_fd, m_written, kStageSize, SYNC_FILE_RANGE_WRITE);
#endif
            lock.lock();
            m_written += kStageSize;
            m_unflushed += kStageSize;
            if (ok && m_unflushed >= kFlushEvery && !m_flushing) {
                m_flushing = true;
                m_unflushed = 0;
            }
            if (ok && (m_flushing || droppableLocked() > 0))
                m_flushWake.notify_one();
            m_busy = false;
            m_free.push_back(stage);
            if (!ok)
                setErrorLocked(failure);
            m_idle.notify_all();
        }
    }

    void runFlusher() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_flushWake.wait(lock,
                             [this] { return m_stop || m_flushing || droppableLocked() > 0; });
            if (m_stop)
                return;
            if (m_flushing) {
                lock.unlock();
                const bool ok = ::fdatasync(m_fd) == 0;
                const QString failure = ok ? QString() : qt_error_string(errno);
                lock.lock();
                m_flushing = false;
                if (!ok)
                    setErrorLocked(failure);
                m_idle.notify_all();
                continue;
            }
            const qint64 from = m_dropped;
            const qint64 length = droppableLocked();
#ifdef Q_OS_LINUX
            // Waits until the disk has taken every stage before the newest and lets their
            // pages go, one stage or a few at a time so that no call holds the cache's locks
            // long. A hint: an error is reported by the flush.
            lock.unlock();
            ::sync_file_range(m_fd, from, length,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                  SYNC_FILE_RANGE_WAIT_AFTER);
            ::posix_fadvise(m_fd, from, length, POSIX_FADV_DONTNEED);
            lock.lock();
#endif
            m_dropped = from + length;
        }
    }

    // The written bytes, but the newest stage, that may still leave the page cache.
    qint64 droppableLocked() const {
        return m_dropBehind ? std::max<qint64>(0, m_written - kStageSize - m_dropped) : 0;
    }

    void setErrorLocked(const QString &error) {
        if (m_error.isEmpty()) {
            m_error = error;
            m_full.clear();
        }
    }

    // Only one thread writes at a time: the writer thread, or finish() once it is idle.
    bool writeAll(const char *data, qsizetype size, QString &error) {
        while (size > 0) {
            const ssize_t n = ::write(m_fd, data, size_t(size));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                error = n < 0 ? qt_error_string(errno) : QStringLiteral("Nothing could be written");
                return false;
            }
            data += n;
            size -= n;
        }
        return true;
    }

    const int m_fd;
    const bool m_dropBehind;
    // A fixed array: the writer thread reads a stage's address while the caller adds stages,
    // so the addresses must never move.
    std::array<char *, kStages> m_stages{};
    int m_stageCount = 0;
    int m_current = -1;
    qsizetype m_filled = 0;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_flushWake;
    std::condition_variable m_idle;
    std::deque<int> m_full;
    std::deque<int> m_free;
    qint64 m_written = 0;
    qint64 m_unflushed = 0;
    qint64 m_dropped = 0;
    bool m_busy = false;
    bool m_flushing = false;
    bool m_stop = false;
    QString m_error;
    std::thread m_writer;
    std::thread m_flusher;
};

#else

// Elsewhere the caller's thread writes through QSaveFile itself.
class SaveFileStream::StageWriter {
public:
    StageWriter(int, bool) {}
    bool write(QByteArrayView, QString &) { return false; }
    bool finish(QString &) { return false; }
};

#endif

SaveFileStream::SaveFileStream(const QString &path, Cache cache)
    : m_file(path)
    , m_cache(cache) {}

SaveFileStream::~SaveFileStream() {
    // The writer threads stop before the file they write to is closed and removed.
    if (m_open)
        cancel();
}

bool SaveFileStream::open() {
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_error = m_file.errorString();
        return false;
    }
    m_open = true;
#ifdef Q_OS_UNIX
    m_stages = std::make_unique<StageWriter>(m_file.handle(), m_cache == Cache::dropBehind);
#endif
    return true;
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
    const bool ok = m_stages ? m_stages->write(bytes, error)
                             : m_file.write(bytes.data(), bytes.size()) == bytes.size();
    if (!ok) {
        fail(error.isEmpty() ? m_file.errorString() : error);
        return false;
    }
    m_size += bytes.size();
    return true;
}

bool SaveFileStream::commit() {
    if (!m_open || !m_error.isEmpty()) {
        fail(QStringLiteral("The file is not open for writing"));
        cancel();
        return false;
    }
    if (m_stages) {
        QString error;
        const bool finished = m_stages->finish(error);
        m_stages.reset();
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
    m_stages.reset();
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
