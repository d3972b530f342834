#include "format/nolt_file_extractor.h"

#include "api/api_service.h"
#include "exceptions/halvora_exception.h"
#include "exceptions/not_enough_space_error.h"
#include "jobs/background_task.h"
#include "l10n/error_texts.h"
#include "platform/save_file_stream.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStorageInfo>

#include <atomic>
#include <memory>

namespace {

QByteArray decodeParameter(const KeyResponseDto &key, const QString &name, qsizetype length) {
    const auto it = key.encryptionParameters.constFind(name);
    if (it == key.encryptionParameters.cend())
        throw KeyRecordError(QStringLiteral("The object's key record has no \"%1\"").arg(name));
    const auto decoded =
        QByteArray::fromBase64Encoding(it->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw KeyRecordError(QStringLiteral("The object's \"%1\" is not valid base64").arg(name));
    if (decoded.decoded.size() != length)
        throw KeyRecordError(QStringLiteral("The object's \"%1\" is %2 bytes long, not %3")
                                 .arg(name)
                                 .arg(decoded.decoded.size())
                                 .arg(length));
    return *decoded;
}

// The bytes free for this user in `folder`; -1 when the system does not tell.
qint64 freeSpaceOf(const QString &folder) {
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.isReady() ? storage.bytesAvailable() : -1;
}

} // namespace

NoltFileExtractor::NoltFileExtractor(CryptoService &crypto, ApiService &api)
    : m_crypto(crypto)
    , m_api(api) {}

NoltObjectReader::Object NoltFileExtractor::objectFor(const FileModel &file,
                                                      const KeyResponseDto &key) {
    NoltObjectReader::Object object;
    object.offset = file.offset;
    object.size = file.size;
    object.compressed = file.compressed;
    object.key = decodeParameter(key, QStringLiteral("key"), AesCbcCipher::kKeySize);
    object.iv = decodeParameter(key, QStringLiteral("iv"), AesCbcCipher::kBlockSize);
    object.expectedSha256 = file.hash.toLower();
    return object;
}

void NoltFileExtractor::decryptVerifiedBlocking(
    const QString &noltPath, const NoltObjectReader::Object &object,
    const std::function<void(const QByteArray &)> &onChunk,
    const std::function<void(double)> &onProgress) {
    NoltObjectReader::decryptBlocking(noltPath, object, onChunk, onProgress);
}

qint64 NoltFileExtractor::extractToFileBlocking(const QString &noltPath,
                                                const NoltObjectReader::Object &object,
                                                const QString &targetPath,
                                                const std::function<void(double)> &onProgress,
                                                const std::function<void(qint64)> &onWritten,
                                                const std::function<void()> &beforeSaving) {
    const QString folder = QFileInfo(targetPath).absolutePath();
    // The free space when the file starts: content that would pass it stops the extraction
    // before the disk is full. An uncompressed file's length is known (its encrypted length
    // less at most one padding block), so it is refused before anything is written.
    const qint64 free = freeSpaceOf(folder);
    const auto noSpace = [&](qint64 needed) {
        return NotEnoughSpaceError(
            folder, QStringLiteral("Not enough free space in %1 for '%2': it needs %3 bytes, %4 "
                                   "are free; nothing was written")
                        .arg(folder, QFileInfo(targetPath).fileName())
                        .arg(needed)
                        .arg(free));
    };
    if (free >= 0 && !object.compressed && object.size - AesCbcCipher::kBlockSize > free)
        throw noSpace(object.size - AesCbcCipher::kBlockSize);

    // Dropping behind: the pages of the parts on the disk are reused for the next parts. Taking
    // fresh memory for each part of a large file instead costs more CPU in the kernel than
    // everything else of the extraction (on a virtual machine, where first use of a page is
    // dear), and pushes the files in use out of the cache. A small file stays cached.
    SaveFileStream out(targetPath, SaveFileStream::Cache::dropBehind);
    if (!out.open())
        throw FileSystemError(
            QStringLiteral("Cannot write '%1': %2").arg(targetPath, out.errorString()),
            ErrorTexts::cannotWriteFile(targetPath, out.errorString()));
    qint64 written = 0;
    const auto writeFailed = [&]() {
        if (out.noSpace())
            return std::exception_ptr(std::make_exception_ptr(noSpace(written)));
        return std::make_exception_ptr(FileSystemError(
            QStringLiteral("Cannot write '%1': %2").arg(targetPath, out.errorString()),
            ErrorTexts::cannotWriteFile(targetPath, out.errorString())));
    };
    try {
        decryptVerifiedBlocking(
            noltPath, object,
            [&](const QByteArray &plain) {
                if (free >= 0 && written + plain.size() > free)
                    throw noSpace(written + plain.size());
                if (!out.write(plain))
                    std::rethrow_exception(writeFailed());
                written += plain.size();
                if (onWritten)
                    onWritten(written);
            },
            onProgress);
        if (beforeSaving)
            beforeSaving();
        if (!out.commit())
            std::rethrow_exception(writeFailed());
    } catch (...) {
        out.cancel();
        throw;
    }
    return written;
}

QCoro::Task<QByteArray> NoltFileExtractor::extractFileContent(FileModel file, QString noltId,
                                                              QString noltPath) {
    const KeyResponseDto key = co_await m_api.getObjectKey(noltId, file.objectId);
    const NoltObjectReader::Object object = objectFor(file, key);
    // The work is a named local: g++ 12 destroys a lambda temporary of a co_await twice.
    std::function<QByteArray()> work = [noltPath, object]() {
        QByteArray content;
        decryptVerifiedBlocking(noltPath, object,
                                [&](const QByteArray &plain) { content.append(plain); });
        return content;
    };
    QByteArray content = co_await runInBackground<QByteArray>(std::move(work));
    co_return content;
}

QCoro::Task<qint64> NoltFileExtractor::extractFileToPath(FileModel file, QString noltId,
                                                         QString noltPath, QString targetPath,
                                                         std::function<void(double)> onProgress,
                                                         std::function<void()> beforeSaving) {
    const KeyResponseDto key = co_await m_api.getObjectKey(noltId, file.objectId);
    const NoltObjectReader::Object object = objectFor(file, key);

    // Progress arrives on the worker thread and is handed to this thread, at most one report
    // pending at a time. Reports still queued when `receiver` goes are dropped with it.
    QObject receiver;
    std::function<void(double)> forward;
    if (onProgress) {
        auto pending = std::make_shared<std::atomic<bool>>(false);
        auto latest = std::make_shared<std::atomic<double>>(0.0);
        QObject *target = &receiver;
        forward = [target, pending, latest, onProgress](double fraction) {
            latest->store(fraction);
            if (pending->exchange(true))
                return;
            QMetaObject::invokeMethod(
                target,
                [pending, latest, onProgress] {
                    pending->store(false);
                    onProgress(latest->load());
                },
                Qt::QueuedConnection);
        };
    }
    std::function<qint64()> work = [noltPath, object, targetPath, forward, beforeSaving]() {
        return extractToFileBlocking(noltPath, object, targetPath, forward, {}, beforeSaving);
    };
    const qint64 written = co_await runInBackground<qint64>(std::move(work));
    if (onProgress)
        onProgress(1.0);
    co_return written;
}

QCoro::Task<std::optional<QByteArray>> NoltFileExtractor::extractFileContentWithin(FileModel file,
                                                                                   QString noltId,
                                                                                   QString noltPath,
                                                                                   qint64 limit) {
    const KeyResponseDto key = co_await m_api.getObjectKey(noltId, file.objectId);
    const NoltObjectReader::Object object = objectFor(file, key);
    // Past the limit the rest is still decrypted and verified, but not kept.
    std::function<std::optional<QByteArray>()> work = [noltPath, object, limit]() {
        QByteArray content;
        bool tooLong = false;
        decryptVerifiedBlocking(noltPath, object, [&](const QByteArray &plain) {
            tooLong = tooLong || content.size() + plain.size() > limit;
            if (tooLong)
                content = QByteArray();
            else
                content.append(plain);
        });
        return tooLong ? std::nullopt : std::optional<QByteArray>(content);
    };
    std::optional<QByteArray> content =
        co_await runInBackground<std::optional<QByteArray>>(std::move(work));
    co_return content;
}
