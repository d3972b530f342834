/*
 * File encryption reads through a per-call chunk pool, optionally through gzip, into an
 * ObjectEncryptor that feeds the sink, and decryption pulls source chunks into an ObjectDecryptor.
 * The coroutine forms copy their arguments into lambdas for runInBackground. The single-chunk
 * helpers restart a caller's cipher for each chunk.
 */
#include "format/crypto_service.h"

#include "exceptions/halvora_exception.h"
#include "format/chunk_pool.h"
#include "format/file_digest.h"
#include "jobs/background_task.h"
#include "l10n/error_texts.h"

#include <QFile>

#include <openssl/rand.h>

namespace {
void openForReading(QFile &file) {
    // Unbuffered, because reads already come in pool-sized blocks straight into the pool's arrays.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw FileSystemError(
            QStringLiteral("Cannot open file '%1': %2").arg(file.fileName(), file.errorString()),
            ErrorTexts::cannotOpenFile(file.fileName(), file.errorString()));
}

// Reads `file` to its end in blocks of the pool's size; the receiver may keep a shared copy.
void readBlocks(QFile &file, ChunkPool &pool, const std::function<void(QByteArray)> &onBlock) {
    const qsizetype blockSize = pool.chunkSize();
    for (;;) {
        QByteArray block = pool.acquire();
        // The read writes into the pooled array in place; writable() avoids the detach that data()
        // would do, since the pool still holds a copy.
        const qint64 n = file.read(ChunkPool::writable(block), blockSize);
        if (n < 0)
            throw FileSystemError(QStringLiteral("Cannot read file '%1': %2")
                                      .arg(file.fileName(), file.errorString()),
                                  ErrorTexts::cannotReadFile(file.fileName(), file.errorString()));
        if (n == 0)
            return;
        // A short read is copied into an array of its exact length, so receivers never see stale
        // pool bytes; a 2.5 MiB file gives 1, 1 and 0.5 MiB.
        if (n < blockSize)
            block = QByteArray(block.constData(), qsizetype(n));
        // Moving avoids an extra reference, so once the receiver drops its copy the pool's copy is
        // the only one left and acquire() can reuse it.
        onBlock(std::move(block));
    }
}
} // namespace

qint64 CryptoService::encryptFileBlocking(bool compress, const QString &path, const QByteArray &iv,
                                          const QByteArray &key, const ByteSink &onChunk,
                                          const ByteSink &onPlain) {
    ObjectEncryptor encryptor(key, iv, onChunk);
    ChunkPool pool(kReadBlockSize);
    QFile file(path);
    openForReading(file);
    if (compress) {
        ParallelGzipCompressor gzip([&](const QByteArray &packed) { encryptor.update(packed); });
        readBlocks(file, pool, [&](QByteArray block) {
            // onPlain sees each block before compression, so a digest over it covers the file's
            // own bytes.
            if (onPlain)
                onPlain(block);
            gzip.update(block);
        });
        // The compressor finishes before the encryptor, so its last packed output is encrypted
        // ahead of the object's end.
        gzip.finish();
    } else {
        readBlocks(file, pool, [&](QByteArray block) {
            if (onPlain)
                onPlain(block);
            encryptor.update(block);
        });
    }
    encryptor.finish();
    return encryptor.bytesWritten();
}

void CryptoService::decryptBlocking(const ChunkSource &source, const QByteArray &iv,
                                    const QByteArray &key, ObjectDecryptor::Options options,
                                    const ByteSink &onChunk) {
    ObjectDecryptor decryptor(key, iv, std::move(options), onChunk);
    // Each chunk goes in whatever its size; an empty optional ends the loop, and finish() then
    // closes the object.
    while (std::optional<QByteArray> chunk = source())
        decryptor.update(*chunk);
    decryptor.finish();
}

QCoro::Task<qint64> CryptoService::encryptFile(bool compress, QString path, QByteArray iv,
                                               QByteArray key, ByteSink onChunk) const {
    // [=] copies path, iv, key and the sink into the lambda, so the work keeps its own copies for
    // as long as it runs.
    return runInBackground<qint64>(
        [=]() { return encryptFileBlocking(compress, path, iv, key, onChunk); });
}

QCoro::Task<> CryptoService::decryptFile(bool decompress, ChunkSource source, QByteArray iv,
                                         QByteArray key, ByteSink onChunk,
                                         QString expectedSha256) const {
    ObjectDecryptor::Options options;
    options.decompress = decompress;
    options.expectedSha256 = expectedSha256;
    return runInBackground<void>([=]() { decryptBlocking(source, iv, key, options, onChunk); });
}

QByteArray CryptoService::_encryptChunk(const QByteArray &data, AesCbcCipher &cipher,
                                        const QByteArray &iv) {
    if (cipher.direction() != AesCbcCipher::Direction::encrypt)
        throw ArgumentError(QStringLiteral("The cipher is not set up for encryption"),
                            ErrorTexts::encryptionFailed());
    // The chain restarts at `iv` for every chunk, so chunks do not depend on each other; data must
    // be a multiple of 16 or process() throws.
    cipher.reset(iv);
    QByteArray out(data.size(), Qt::Uninitialized);
    cipher.process(data.constData(), out.data(), data.size());
    return out;
}

QByteArray CryptoService::_decryptChunk(const QByteArray &data, AesCbcCipher &cipher,
                                        const QByteArray &iv) {
    if (cipher.direction() != AesCbcCipher::Direction::decrypt)
        throw ArgumentError(QStringLiteral("The cipher is not set up for decryption"),
                            ErrorTexts::encryptionFailed());
    cipher.reset(iv);
    QByteArray out(data.size(), Qt::Uninitialized);
    cipher.process(data.constData(), out.data(), data.size());
    return out;
}

QByteArray CryptoService::_addPKCS7Padding(const QByteArray &data) {
    // p runs from 1 to 16: a 30-byte input gets two bytes of 2, while a 32-byte input gets a whole
    // block of sixteen 16s.
    const int p = 16 - int(data.size() % 16);
    QByteArray out;
    out.reserve(data.size() + p);
    out.append(data);
    out.append(QByteArray(p, char(p)));
    return out;
}

QByteArray CryptoService::_removePKCS7Padding(const QByteArray &data) {
    if (data.isEmpty())
        return data;
    // The last byte gives the pad count; 0, or more than the length, leaves data as it is, and 32
    // bytes ending in 0x04 give 28.
    const int p = static_cast<unsigned char>(data.back());
    if (p == 0 || p > data.size())
        return data;
    return data.first(data.size() - p);
}

QString CryptoService::hashFileBlocking(const QString &path, Digest::Algorithm algorithm) {
    return FileDigest::hashBlocking(path, algorithm);
}

QCoro::Task<QString> CryptoService::hashFileSha256(QString path) const {
    return runInBackground<QString>(
        [=]() { return hashFileBlocking(path, Digest::Algorithm::sha256); });
}

QCoro::Task<QString> CryptoService::hashFileSha1(QString path) const {
    return runInBackground<QString>(
        [=]() { return hashFileBlocking(path, Digest::Algorithm::sha1); });
}

QCoro::Task<QString> CryptoService::hashData(QByteArray bytes) const {
    return runInBackground<QString>(
        [=]() { return Digest::hex(Digest::Algorithm::sha256, bytes); });
}

QByteArray CryptoService::randomBytes(qsizetype count) {
    QByteArray out(count, Qt::Uninitialized);
    // A count of zero returns an empty array without calling RAND_bytes.
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char *>(out.data()), int(count)) != 1)
        throw GeneralError(QStringLiteral("The secure random source failed"),
                           ErrorTexts::randomFailed());
    return out;
}

QString CryptoService::createId() const {
    // The two masks below leave the other 122 bits random.
    QByteArray id = randomBytes(16);
    id[6] = char((id[6] & 0x0f) | 0x40); // version 4
    id[8] = char((id[8] & 0x3f) | 0x80); // RFC 4122 variant
    return QString::fromLatin1(id.toHex());
}
