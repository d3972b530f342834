#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

#include <memory>

// A file written front to back and saved whole or not at all: the bytes go to a temporary file
// beside the target, which commit() makes durable and renames over the target. A stream
// destroyed without commit() removes the temporary file and leaves the target as it was.
//
// write() queues the bytes and returns: a large array is kept as a shared copy (never copied),
// small pieces are gathered into 1 MiB arrays. A thread of the stream's own writes what is
// queued in as few system calls as it can and asks the kernel to start the disk writes of each
// part at once, so that commit() finds little left to flush; dropping behind, another thread
// lets the pages of the parts already on the disk go. The caller's thread never waits for the
// page cache (about a CPU second per gigabyte in the kernel of a small virtual machine) or the
// disk while less than 8 MiB wait. (Writing with O_DIRECT instead costs less CPU, but on such a
// machine it held both virtual CPUs for 20-30 ms at a time while the disk was busy, freezing
// the user interface.) Where threads and POSIX writes are not available the caller's thread
// writes.
//
// Not thread-safe: one thread at a time writes and commits.
class SaveFileStream {
public:
    enum class Cache {
        // The written file stays in the page cache, as after any write.
        keep,
        // Each part leaves the page cache once the disk has taken it. For a large file
        // that is written once and seldom read back soon: it no longer pushes the files in use
        // out of the cache, and the next parts reuse the pages the earlier ones freed instead
        // of taking fresh memory, which on a virtual machine can cost more CPU than the write.
        dropBehind,
    };
    explicit SaveFileStream(const QString &path, Cache cache = Cache::keep);
    ~SaveFileStream();
    SaveFileStream(const SaveFileStream &) = delete;
    SaveFileStream &operator=(const SaveFileStream &) = delete;

    // false with errorString() when the temporary file cannot be created.
    bool open();
    // false with errorString() once any write failed; the stream is then only good to drop.
    bool write(QByteArrayView bytes);
    // The same, keeping a shared copy of a large array until it is written instead of copying
    // it: the array must not be changed meanwhile (a reused chunk is not, while shared).
    bool write(const QByteArray &bytes);
    bool write(const char *text) { return write(QByteArrayView(text)); }
    // Writes what is left, flushes it to the disk and renames the file over the target.
    bool commit();
    // Removes the temporary file; commit() is then refused.
    void cancel();

    QString errorString() const;
    // Whether a failure came from a full disk (or quota).
    bool noSpace() const { return m_noSpace; }
    QString fileName() const { return m_file.fileName(); }
    qint64 size() const { return m_size; }

private:
    class QueueWriter;

    void fail(const QString &error);
    bool writeShared(const QByteArray *shared, QByteArrayView bytes);

    QSaveFile m_file;
    Cache m_cache;
    std::unique_ptr<QueueWriter> m_stages;
    QString m_error;
    qint64 m_size = 0;
    bool m_open = false;
    bool m_noSpace = false;
};
