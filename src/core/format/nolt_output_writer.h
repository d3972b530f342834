#pragma once

#include "format/digest.h"
#include "jobs/serial_worker.h"
#include "platform/save_file_stream.h"

#include <QString>

// The Nolt file being written: a temporary file beside the target, renamed over it by commit().
// The SHA-256 and SHA-1 of everything written are computed on two other threads while writing.
// Destroying the writer without commit() removes the temporary file.
class NoltOutputWriter {
public:
    // Throws FileSystemError when the temporary file cannot be created.
    NoltOutputWriter(const QString &path, SaveFileStream::Cache cache);

    void write(const QByteArray &bytes);
    // Waits for the digests; throws on an earlier failure.
    QString sha256();
    QString sha1();
    void commit();

private:
    SaveFileStream m_file;
    Digest m_sha256{Digest::Algorithm::sha256};
    Digest m_sha1{Digest::Algorithm::sha1};
    SerialWorker m_sha256Worker{4, SerialWorker::Priority::background};
    SerialWorker m_sha1Worker{4, SerialWorker::Priority::background};
};
