#pragma once

#include "format/digest.h"

#include <QCoroTask>
#include <QString>

#include <atomic>
#include <memory>

// How far a digest of a file has come, read from any thread; setting `cancelled` ends it with
// OperationCancelled after the block being read.
struct HashProgress {
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> cancelled{false};
};

namespace FileDigest {

// The lowercase hexadecimal digest of a whole file read in blocks of 1 MiB; "" when no file
// exists at `path`. With `progress` it reports the bytes read and stops when cancelled.
QString hashBlocking(const QString &path, Digest::Algorithm algorithm,
                     HashProgress *progress = nullptr);

// The SHA-256 form of the above on a worker thread; the progress is shared with the caller.
QCoro::Task<QString> sha256(QString path, std::shared_ptr<HashProgress> progress);

} // namespace FileDigest
