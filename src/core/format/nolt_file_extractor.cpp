#include "format/nolt_file_extractor.h"

#include "api/api_service.h"
#include "exceptions/halvora_exception.h"
#include "jobs/background_task.h"
#include "l10n/error_texts.h"
#include "platform/save_file_stream.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <atomic>
#include <memory>

namespace {

QByteArray decodeParameter(const KeyResponseDto &key, const QString &name) {
    const auto it = key.encryptionParameters.constFind(name);
    if (it == key.encryptionParameters.cend())
        throw FormatError(QStringLiteral("The object's key record has no \"%1\"").arg(name),
                          ErrorTexts::unusableKey());
    const auto decoded =
        QByteArray::fromBase64Encoding(it->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw FormatError(QStringLiteral("The object's \"%1\" is not valid base64").arg(name),
                          ErrorTexts::unusableKey());
    return *decoded;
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
    object.key = decodeParameter(key, QStringLiteral("key"));
    object.iv = decodeParameter(key, QStringLiteral("iv"));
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
                                                const std::function<void(qint64)> &onWritten) {
    SaveFileStream out(targetPath);
    if (!out.open())
        throw FileSystemError(
            QStringLiteral("Cannot write '%1': %2").arg(targetPath, out.errorString()),
            ErrorTexts::cannotWriteFile(targetPath, out.errorString()));
    qint64 written = 0;
    try {
        decryptVerifiedBlocking(
            noltPath, object,
            [&](const QByteArray &plain) {
                if (!out.write(plain))
                    throw FileSystemError(
                        QStringLiteral("Cannot write '%1': %2").arg(targetPath, out.errorString()),
                        ErrorTexts::cannotWriteFile(targetPath, out.errorString()));
                written += plain.size();
                if (onWritten)
                    onWritten(written);
            },
            onProgress);
        if (!out.commit())
            throw FileSystemError(
                QStringLiteral("Cannot write '%1': %2").arg(targetPath, out.errorString()),
                ErrorTexts::cannotWriteFile(targetPath, out.errorString()));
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
                                                         std::function<void(double)> onProgress) {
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
    std::function<qint64()> work = [noltPath, object, targetPath, forward]() {
        return extractToFileBlocking(noltPath, object, targetPath, forward);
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
