/*
 * Finds one object's encrypted bytes after the header, streams them lazily from disk in blocks,
 * and feeds them to an ObjectDecryptor while a second thread reads ahead. decryptBlocking checks
 * the range against the file's size, builds the source with _createLazyFileStream, drives it
 * through readAhead, and confirms that every byte of the range arrived before it calls finish.
 * readContent runs the same path as a background task and gathers the plaintext into one array.
 */
#include "format/nolt_object_reader.h"

#include "exceptions/file_corrupted_exception.h"
#include "exceptions/halvora_exception.h"
#include "format/chunk_pool.h"
#include "format/nolt_header.h"
#include "jobs/background_task.h"
#include "l10n/error_texts.h"

#include <QFile>
#include <QFileInfo>

#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

// The file, the position and the pool are held by shared pointers, so the returned closure owns
// them and every copy of it advances the same position.
ChunkSource NoltObjectReader::_createLazyFileStream(QString path, qint64 start, qint64 end) {
    auto file = std::make_shared<QFile>(path);
    auto position = std::make_shared<qint64>(start);
    auto pool = std::make_shared<ChunkPool>(CryptoService::kReadBlockSize, 4);
    return [file, position, end, pool]() -> std::optional<QByteArray> {
        // An empty or exhausted range returns before any file is opened.
        if (*position >= end)
            return std::nullopt;
        if (!file->isOpen()) {
            // Opening waits for the first pull, and the seek goes straight to `start`, so only the
            // object's range is read.
            if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !file->seek(*position))
                throw FileSystemError(
                    QStringLiteral("Cannot open file '%1': %2")
                        .arg(file->fileName(), file->errorString()),
                    ErrorTexts::cannotOpenFile(file->fileName(), file->errorString()));
        }
        const qint64 want = std::min<qint64>(end - *position, CryptoService::kReadBlockSize);
        // A full-size block reuses a pooled buffer; a shorter final block is allocated on its own.
        QByteArray block = want == pool->chunkSize()
                               ? pool->acquire()
                               : QByteArray(qsizetype(want), Qt::Uninitialized);
        const qint64 n = file->read(ChunkPool::writable(block), want);
        if (n < 0)
            throw FileSystemError(
                QStringLiteral("Cannot read file '%1': %2")
                    .arg(file->fileName(), file->errorString()),
                ErrorTexts::cannotReadFile(file->fileName(), file->errorString()));
        // A zero-byte read means the file ended before `end`. Setting the position to `end` makes
        // later pulls return nothing too, and the caller sees a short total.
        if (n == 0) {
            *position = end;
            return std::nullopt;
        }
        *position += n;
        // A short read is copied to exactly n bytes, so no stale tail is handed on.
        if (n < block.size())
            block = QByteArray(block.constData(), qsizetype(n));
        return block;
    };
}

void NoltObjectReader::decryptBlocking(const QString &noltPath, const Object &object,
                                       const ByteSink &onChunk,
                                       const std::function<void(double)> &onProgress) {
    // Rejects negative values and any offset for which 4096 + offset + size would overflow qint64;
    // e.g. offset = max - 4096 - 9 with size 10 is refused.
    if (object.offset < 0 || object.size < 0 ||
        object.offset > std::numeric_limits<qint64>::max() - NoltFileHeader::kSize - object.size)
        throw FormatError(QStringLiteral("The object's byte range is invalid"),
                          ErrorTexts::noltContentDamaged());
    // Offsets are counted after the header, so object offset 0 starts at byte 4096.
    const qint64 start = NoltFileHeader::kSize + object.offset;
    const qint64 end = start + object.size;
    // An empty object reads nothing, so it needs no file.
    const QFileInfo info(noltPath);
    if (object.size > 0 && !info.exists())
        throw FileSystemError(QStringLiteral("Cannot open file '%1': no such file").arg(noltPath),
                              ErrorTexts::noSuchFile(noltPath));
    // A file shorter than the range's end is reported before any decryption starts; e.g. offset
    // 100 with size 32 needs at least 4228 bytes.
    if (object.size > 0 && info.size() < end)
        throw FileCorruptedException(QStringLiteral("the NOLT file is truncated"),
                                     ErrorTexts::noltTruncated());

    ObjectDecryptor::Options options;
    options.decompress = object.compressed;
    options.expectedSha256 = object.expectedSha256;
    // The encrypted length lets the decryptor decide how the padding of the final piece is
    // resolved.
    options.knownLength = object.size;
    options.verify = true;
    ObjectDecryptor decryptor(object.key, object.iv, options, onChunk);
    ChunkSource source = _createLazyFileStream(noltPath, start, end);
    qint64 fed = 0;
    // Progress is the share of encrypted bytes fed; e.g. 3 blocks of a 12-block range give 0.25.
    // An empty object reports nothing.
    const qint64 read = readAhead(source, [&](const QByteArray &block) {
        decryptor.update(block);
        fed += block.size();
        if (onProgress && object.size > 0)
            onProgress(double(fed) / double(object.size));
    });
    if (read != object.size) // the file shrank while it was read
        throw FileCorruptedException(QStringLiteral("the NOLT file is truncated"),
                                     ErrorTexts::noltTruncated());
    // finish runs only after the byte count matched, so its padding and digest checks see the
    // whole range.
    decryptor.finish();
}

qint64 NoltObjectReader::readAhead(const ChunkSource &source,
                                   const std::function<void(const QByteArray &)> &consume) {
    // One reader thread keeps up to kDepth blocks ready while the caller consumes them.
    constexpr std::size_t kDepth = 3;
    // These locals are shared by both threads and touched only under the mutex; `changed` signals
    // both a new block for the caller and free room for the reader.
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<QByteArray> ready;
    bool ended = false;
    bool stop = false;
    std::exception_ptr error;
    std::thread reader([&] {
        try {
            for (;;) {
                {
                    std::unique_lock lock(mutex);
                    // The reader pauses while kDepth blocks wait, so at most three queued blocks
                    // exist besides the one being consumed and the one being read.
                    changed.wait(lock, [&] { return stop || ready.size() < kDepth; });
                    if (stop)
                        return;
                }
                // source() runs without the lock, so the caller can take blocks during a slow
                // read.
                std::optional<QByteArray> block = source();
                std::lock_guard lock(mutex);
                if (!block) {
                    ended = true;
                    changed.notify_all();
                    return;
                }
                ready.push_back(std::move(*block));
                changed.notify_all();
            }
        } catch (...) {
            std::lock_guard lock(mutex);
            // The source's exception is kept for the caller's thread, and `ended` lets the caller
            // stop waiting.
            error = std::current_exception();
            ended = true;
            changed.notify_all();
        }
    });
    // Sets stop and joins. A source() call already under way completes first, and the join must
    // happen before the locals the thread uses leave scope.
    const auto stopReader = [&] {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        changed.notify_all();
        reader.join();
    };
    qint64 read = 0;
    try {
        for (;;) {
            QByteArray block;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return !ready.empty() || ended; });
                // Queued blocks are drained before an error is rethrown, so every block read
                // before a failure is still consumed.
                if (ready.empty()) {
                    if (error)
                        std::rethrow_exception(error);
                    break;
                }
                block = std::move(ready.front());
                ready.pop_front();
            }
            // Wakes the reader, which may be waiting for room in the queue.
            changed.notify_all();
            read += block.size();
            consume(block);
        }
    } catch (...) {
        // A throw from consume also stops and joins the reader before it propagates, so the thread
        // never outlives this frame.
        stopReader();
        throw;
    }
    stopReader();
    return read;
}

QCoro::Task<QByteArray> NoltObjectReader::readContent(QString noltPath, Object object) {
    // The work may outlive this call, so the path and the object are captured by copy.
    return runInBackground<QByteArray>([=]() {
        QByteArray content;
        // No progress callback is given; each chunk is appended in the order it is delivered.
        decryptBlocking(noltPath, object, [&](const QByteArray &chunk) { content.append(chunk); });
        return content;
    });
}
