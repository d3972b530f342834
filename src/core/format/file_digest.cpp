/*
 * Hashes a file on disk in 1 MiB blocks, either on the calling thread or, for SHA-256, on a worker
 * thread through runInBackground. The reading loop writes a HashProgress that another thread may
 * read or cancel while the loop runs.
 */
#include "format/file_digest.h"

#include "exceptions/operation_cancelled.h"
#include "format/chunk_pool.h"
#include "jobs/background_task.h"
#include "l10n/error_texts.h"

#include <QFile>
#include <QFileInfo>

namespace FileDigest {

QString hashBlocking(const QString &path, Digest::Algorithm algorithm, HashProgress *progress) {
    // A missing file gives an empty string rather than an error; only failures to open or read
    // throw.
    if (!QFileInfo::exists(path))
        return QString();
    constexpr qsizetype kBlockSize = 1 << 20;
    Digest digest(algorithm);
    ChunkPool pool(kBlockSize, 1);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw FileSystemError(
            QStringLiteral("Cannot open file '%1': %2").arg(path, file.errorString()),
            ErrorTexts::cannotOpenFile(path, file.errorString()));
    if (progress)
        progress->total = file.size();
    for (;;) {
        // Cancellation is checked before each read, so at most the block being read is finished
        // after `cancelled` is set.
        if (progress && progress->cancelled)
            throw OperationCancelled();
        QByteArray block = pool.acquire();
        const qint64 n = file.read(ChunkPool::writable(block), kBlockSize);
        if (n < 0)
            throw FileSystemError(
                QStringLiteral("Cannot read file '%1': %2").arg(path, file.errorString()),
                ErrorTexts::cannotReadFile(path, file.errorString()));
        // A zero-byte read is the end of the file. The digest then covers exactly the bytes read,
        // even if the file's size changed after `total` was set.
        if (n == 0)
            break;
        digest.update(QByteArrayView(block.constData(), qsizetype(n)));
        if (progress)
            progress->done += n;
    }
    return digest.hexResult();
}

QCoro::Task<QString> sha256(QString path, std::shared_ptr<HashProgress> progress) {
    // The lambda holds its own shared_ptr copy, so the counters stay alive for as long as the
    // worker runs.
    return runInBackground<QString>(
        [=]() { return hashBlocking(path, Digest::Algorithm::sha256, progress.get()); });
}

} // namespace FileDigest
