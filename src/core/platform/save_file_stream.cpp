#include "platform/save_file_stream.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>
#endif

#ifdef Q_OS_UNIX

// The bytes to write wait in a queue, each large piece as the caller's own array (shared, not
// copied), small pieces gathered into one array first. A thread of the stream's own writes what
// is queued with as few system calls as it can and asks the kernel to start the disk writes of
// each part at once; dropping behind, a second thread waits for the disk to take the older parts
// and lets their pages go. The one flush to the disk is the commit's.
class SaveFileStream::QueueWriter {
public:
    // What may wait for the writer thread: the caller is held back beyond it.
    static constexpr qsizetype kMaxQueued = qsizetype(8) << 20;
    // Pieces smaller than this are gathered into arrays of kGatherSize.
    static constexpr qsizetype kGatherSize = qsizetype(1) << 20;
    static constexpr int kMaxPiecesPerWrite = 16;
    // Dropping behind waits for the disk this far behind the newest write.
    static constexpr qint64 kDropLag = qint64(4) << 20;

    QueueWriter(int fd, bool dropBehind)
        : m_fd(fd)
        , m_dropBehind(dropBehind) {}

    ~QueueWriter() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_dropWake.notify_all();
        if (m_writer.joinable())
            m_writer.join();
        if (m_dropper.joinable())
            m_dropper.join();
    }

    // Queues `bytes`, sharing the array when it is large.
    bool write(const QByteArray &bytes, QString &error) {
        if (bytes.size() < kGatherSize / 4)
            return gather(bytes, error);
        return flushGathered(error) && enqueue(bytes, error);
    }

    bool gather(QByteArrayView bytes, QString &error) {
        while (!bytes.isEmpty()) {
            if (m_gathered.isEmpty())
                m_gathered.reserve(kGatherSize);
            const qsizetype step = std::min(bytes.size(), kGatherSize - m_gathered.size());
            m_gathered.append(bytes.first(step));
            bytes = bytes.sliced(step);
            if (m_gathered.size() == kGatherSize && !flushGathered(error))
                return false;
        }
        return true;
    }

    // Writes what is left and waits until the writer has written everything.
    bool finish(QString &error) {
        if (!m_writer.joinable()) {
            // A file that fits in one gathered array never needs the threads.
            const bool ok = writeAll(m_gathered.constData(), m_gathered.size(), error);
            m_gathered = QByteArray();
            return ok;
        }
        if (!flushGathered(error))
            return false;
        std::unique_lock lock(m_mutex);
        // Dropping behind, also until the parts behind the newest have left the cache: the
        // commit's flush would wait for their disk writes all the same.
        m_idle.wait(lock, [this] {
            return (m_queue.empty() && !m_busy && !m_dropping && droppableLocked() == 0) ||
                   !m_error.isEmpty();
        });
        if (!m_error.isEmpty()) {
            error = m_error;
            return false;
        }
        return true;
    }

    // Whether a write failed because the disk (or the user's quota) is full.
    bool noSpace() const { return m_noSpace.load(); }

private:
    bool flushGathered(QString &error) {
        if (m_gathered.isEmpty())
            return true;
        const QByteArray piece = std::exchange(m_gathered, QByteArray());
        return enqueue(piece, error);
    }

    bool enqueue(const QByteArray &piece, QString &error) {
        std::unique_lock lock(m_mutex);
        if (!m_writer.joinable()) {
            m_writer = std::thread([this] { runWriter(); });
            if (m_dropBehind)
                m_dropper = std::thread([this] { runDropper(); });
        }
        m_idle.wait(lock, [this] { return m_queued < kMaxQueued || !m_error.isEmpty(); });
        if (!m_error.isEmpty()) {
            error = m_error;
            return false;
        }
        m_queue.push_back(piece);
        m_queued += piece.size();
        lock.unlock();
        m_wake.notify_one();
        return true;
    }

    void runWriter() {
        std::vector<QByteArray> pieces;
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop)
                return;
            while (!m_queue.empty() && int(pieces.size()) < kMaxPiecesPerWrite) {
                pieces.push_back(std::move(m_queue.front()));
                m_queue.pop_front();
            }
            m_busy = true;
            const qint64 from = m_written;
            lock.unlock();
            QString failure;
            const qint64 length = writePieces(pieces, failure);
#ifdef Q_OS_LINUX
            // Start the disk writes of this part now rather than when the kernel gets to them:
            // a hint; any error still comes from the commit's flush.
            if (length > 0)
                ::sync_file_range(m_fd, from, length, SYNC_FILE_RANGE_WRITE);
#endif
            qsizetype released = 0;
            for (const QByteArray &piece : pieces)
                released += piece.size();
            pieces.clear(); // the caller's arrays go back to it before the lock is taken
            lock.lock();
            m_written += std::max<qint64>(length, 0);
            m_queued -= released;
            m_busy = false;
            if (length < 0)
                setErrorLocked(failure);
            else if (droppableLocked() > 0)
                m_dropWake.notify_one();
            m_idle.notify_all();
        }
    }

    void runDropper() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_dropWake.wait(lock, [this] { return m_stop || droppableLocked() > 0; });
            if (m_stop)
                return;
            const qint64 from = m_dropped;
            const qint64 length = droppableLocked();
            m_dropping = true;
            lock.unlock();
#ifdef Q_OS_LINUX
            // Waits until the disk has taken these parts and lets their pages go. A hint: an
            // error is reported by the commit's flush.
            ::sync_file_range(m_fd, from, length,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                  SYNC_FILE_RANGE_WAIT_AFTER);
            ::posix_fadvise(m_fd, from, length, POSIX_FADV_DONTNEED);
#endif
            lock.lock();
            m_dropped = from + length;
            m_dropping = false;
            m_idle.notify_all();
        }
    }

    // The written bytes, but the newest kDropLag, that may still leave the page cache.
    qint64 droppableLocked() const {
        return m_dropBehind ? std::max<qint64>(0, m_written - kDropLag - m_dropped) : 0;
    }

    void setErrorLocked(const QString &error) {
        if (m_error.isEmpty()) {
            m_error = error;
            m_queue.clear();
            m_queued = 0;
        }
    }

    void noteNoSpace(int error) {
        if (error == ENOSPC || error == EDQUOT)
            m_noSpace.store(true);
    }

    // All of `pieces` in order, in as few calls as the kernel allows; the bytes written, or -1.
    qint64 writePieces(const std::vector<QByteArray> &pieces, QString &error) {
        std::vector<iovec> vectors;
        vectors.reserve(pieces.size());
        qint64 total = 0;
        for (const QByteArray &piece : pieces) {
            vectors.push_back(iovec{const_cast<char *>(piece.constData()), size_t(piece.size())});
            total += piece.size();
        }
        std::size_t first = 0;
        qint64 left = total;
        while (left > 0) {
            const ssize_t n = ::writev(m_fd, vectors.data() + first,
                                       int(std::min<std::size_t>(vectors.size() - first, IOV_MAX)));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                noteNoSpace(n < 0 ? errno : ENOSPC);
                error = n < 0 ? qt_error_string(errno) : QStringLiteral("Nothing could be written");
                return -1;
            }
            left -= n;
            for (size_t done = size_t(n); done > 0;) {
                iovec &v = vectors[first];
                const size_t step = std::min(done, v.iov_len);
                v.iov_base = static_cast<char *>(v.iov_base) + step;
                v.iov_len -= step;
                done -= step;
                if (v.iov_len == 0)
                    ++first;
            }
        }
        return total;
    }

    // On the caller's thread, when the writer thread never started.
    bool writeAll(const char *data, qsizetype size, QString &error) {
        while (size > 0) {
            const ssize_t n = ::write(m_fd, data, size_t(size));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                noteNoSpace(n < 0 ? errno : ENOSPC);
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
    QByteArray m_gathered; // the caller's thread only

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_dropWake;
    std::condition_variable m_idle;
    std::deque<QByteArray> m_queue;
    qsizetype m_queued = 0;
    qint64 m_written = 0;
    qint64 m_dropped = 0;
    bool m_busy = false;
    bool m_dropping = false;
    bool m_stop = false;
    std::atomic<bool> m_noSpace{false};
    QString m_error;
    std::thread m_writer;
    std::thread m_dropper;
};

#else

// Elsewhere the caller's thread writes through QSaveFile itself.
class SaveFileStream::QueueWriter {
public:
    QueueWriter(int, bool) {}
    bool write(const QByteArray &, QString &) { return false; }
    bool gather(QByteArrayView, QString &) { return false; }
    bool finish(QString &) { return false; }
    bool noSpace() const { return false; }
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
    m_stages = std::make_unique<QueueWriter>(m_file.handle(), m_cache == Cache::dropBehind);
#endif
    return true;
}

void SaveFileStream::fail(const QString &error) {
    if (m_error.isEmpty())
        m_error = error;
}

bool SaveFileStream::write(QByteArrayView bytes) {
    return writeShared(nullptr, bytes);
}

bool SaveFileStream::write(const QByteArray &bytes) {
    return writeShared(&bytes, bytes);
}

bool SaveFileStream::writeShared(const QByteArray *shared, QByteArrayView bytes) {
    if (!m_open || !m_error.isEmpty()) {
        fail(QStringLiteral("The file is not open for writing"));
        return false;
    }
    if (bytes.isEmpty())
        return true;
    QString error;
    const bool ok = !m_stages ? m_file.write(bytes.data(), bytes.size()) == bytes.size()
                    : shared  ? m_stages->write(*shared, error)
                              : m_stages->gather(bytes, error);
    if (!ok) {
        m_noSpace = m_noSpace || (m_stages && m_stages->noSpace());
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
        m_noSpace = m_noSpace || m_stages->noSpace();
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
