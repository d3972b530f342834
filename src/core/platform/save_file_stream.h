#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

#include <memory>

// A file written front to back and saved whole or not at all: the bytes go to a temporary file
// beside the target, which commit() makes durable and renames over the target. A stream
// destroyed without commit() removes the temporary file and leaves the target as it was.
//
// Where the file system allows it (Linux, O_DIRECT), the bytes bypass the page cache: write()
// copies them into a few aligned 4 MiB stages, and a thread of the stream's own writes each
// full stage while the caller goes on, with a flush of the disk's cache every few stages. A
// gigabyte written through the page cache costs about a CPU second in the kernel of a small
// virtual machine and then waits in commit() for the whole disk flush; written directly it
// costs a copy, and the disk works while the caller computes. Elsewhere the page cache is
// used, and the kernel is asked to start writing each few megabytes as they are complete.
//
// Not thread-safe: one thread writes.
class SaveFileStream {
public:
    explicit SaveFileStream(const QString &path);
    ~SaveFileStream();
    SaveFileStream(const SaveFileStream &) = delete;
    SaveFileStream &operator=(const SaveFileStream &) = delete;

    // false with errorString() when the temporary file cannot be created.
    bool open();
    // false with errorString() once any write failed; the stream is then only good to drop.
    bool write(QByteArrayView bytes);
    // Writes what is left, flushes it to the disk and renames the file over the target.
    bool commit();
    // Removes the temporary file; commit() is then refused.
    void cancel();

    QString errorString() const;
    QString fileName() const { return m_path; }
    qint64 size() const { return m_size; }
    // Whether the bytes bypass the page cache (known after open()).
    bool isDirect() const;

private:
    class DirectWriter;

    bool writeBuffered(QByteArrayView bytes);
    void fail(const QString &error);

    QString m_path;
    QSaveFile m_file;
    std::unique_ptr<DirectWriter> m_direct;
    QString m_error;
    qint64 m_size = 0;
    qint64 m_writeBackStart = 0;
    bool m_open = false;
};
