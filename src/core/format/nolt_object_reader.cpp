#include "format/nolt_object_reader.h"

#include "exceptions/file_corrupted_exception.h"
#include "exceptions/halvora_exception.h"
#include "format/chunk_pool.h"
#include "format/nolt_header.h"
#include "jobs/background_task.h"
#include "l10n/error_texts.h"

#include <QFile>
#include <QFileInfo>

#include <future>
#include <limits>
#include <memory>

ChunkSource NoltObjectReader::_createLazyFileStream(QString path, qint64 start, qint64 end) {
    auto file = std::make_shared<QFile>(path);
    auto position = std::make_shared<qint64>(start);
    auto pool = std::make_shared<ChunkPool>(CryptoService::kReadBlockSize, 4);
    return [file, position, end, pool]() -> std::optional<QByteArray> {
        if (*position >= end)
            return std::nullopt;
        if (!file->isOpen()) {
            if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !file->seek(*position))
                throw FileSystemError(
                    QStringLiteral("Cannot open file '%1': %2")
                        .arg(file->fileName(), file->errorString()),
                    ErrorTexts::cannotOpenFile(file->fileName(), file->errorString()));
        }
        const qint64 want = std::min<qint64>(end - *position, CryptoService::kReadBlockSize);
        QByteArray block = want == pool->chunkSize()
                               ? pool->acquire()
                               : QByteArray(qsizetype(want), Qt::Uninitialized);
        const qint64 n = file->read(ChunkPool::writable(block), want);
        if (n < 0)
            throw FileSystemError(
                QStringLiteral("Cannot read file '%1': %2")
                    .arg(file->fileName(), file->errorString()),
                ErrorTexts::cannotReadFile(file->fileName(), file->errorString()));
        if (n == 0) {
            *position = end;
            return std::nullopt;
        }
        *position += n;
        if (n < block.size())
            block = QByteArray(block.constData(), qsizetype(n));
        return block;
    };
}

void NoltObjectReader::decryptBlocking(const QString &noltPath, const Object &object,
                                       const ByteSink &onChunk,
                                       const std::function<void(double)> &onProgress) {
    if (object.offset < 0 || object.size < 0 ||
        object.offset > std::numeric_limits<qint64>::max() - NoltFileHeader::kSize - object.size)
        throw FormatError(QStringLiteral("The object's byte range is invalid"),
                          ErrorTexts::noltContentDamaged());
    const qint64 start = NoltFileHeader::kSize + object.offset;
    const qint64 end = start + object.size;
    // An empty object reads nothing, so it needs no file.
    const QFileInfo info(noltPath);
    if (object.size > 0 && !info.exists())
        throw FileSystemError(QStringLiteral("Cannot open file '%1': no such file").arg(noltPath),
                              ErrorTexts::noSuchFile(noltPath));
    if (object.size > 0 && info.size() < end)
        throw FileCorruptedException(QStringLiteral("the NOLT file is truncated"),
                                     ErrorTexts::noltTruncated());

    ObjectDecryptor::Options options;
    options.decompress = object.compressed;
    options.expectedSha256 = object.expectedSha256;
    options.knownLength = object.size;
    options.verify = true;
    ObjectDecryptor decryptor(object.key, object.iv, options, onChunk);
    ChunkSource source = _createLazyFileStream(noltPath, start, end);
    qint64 fed = 0;
    const qint64 read = readAhead(source, [&](const QByteArray &block) {
        decryptor.update(block);
        fed += block.size();
        if (onProgress && object.size > 0)
            onProgress(double(fed) / double(object.size));
    });
    if (read != object.size) // the file shrank while it was read
        throw FileCorruptedException(QStringLiteral("the NOLT file is truncated"),
                                     ErrorTexts::noltTruncated());
    decryptor.finish();
}

qint64 NoltObjectReader::readAhead(const ChunkSource &source,
                                   const std::function<void(const QByteArray &)> &consume) {
    qint64 read = 0;
    std::future<std::optional<QByteArray>> next = std::async(std::launch::async, source);
    for (;;) {
        std::optional<QByteArray> block = next.get();
        if (!block)
            break;
        next = std::async(std::launch::async, source);
        read += block->size();
        consume(*block);
    }
    return read;
}

QCoro::Task<QByteArray> NoltObjectReader::readContent(QString noltPath, Object object) {
    return runInBackground<QByteArray>([=]() {
        QByteArray content;
        decryptBlocking(noltPath, object, [&](const QByteArray &chunk) { content.append(chunk); });
        return content;
    });
}
