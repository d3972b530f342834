#pragma once

#include "format/aes_cbc_cipher.h"
#include "format/byte_sink.h"
#include "format/object_cipher.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

// Pulls the next chunk of a byte stream; an empty optional ends the stream.
using ChunkSource = std::function<std::optional<QByteArray>()>;

// Encryption, decryption, digests and identifiers. Stateless: every call sets up its own
// cipher and buffers, so one instance may serve any thread.
class CryptoService {
public:
    static constexpr qsizetype kChunkSize = ObjectEncryptor::kChunkSize;
    static constexpr qsizetype kReadBlockSize = 1 << 20;

    // Reads the file at `path` once and delivers its encrypted object (optionally gzip first)
    // to `onChunk`, one whole 1 MiB chunk at a time, then the padded remainder. Runs on a
    // worker thread; `onChunk` is called there. Returns the object length.
    QCoro::Task<qint64> encryptFile(bool compress, QString path, QByteArray iv, QByteArray key,
                                    ByteSink onChunk) const;
    // Decrypts the chunks of `source` (any sizes) and delivers the plaintext to `onChunk`, on a
    // worker thread. `expectedSha256` (the plaintext's registered digest) makes the end of an
    // object whose length is a multiple of 1 MiB unambiguous.
    QCoro::Task<> decryptFile(bool decompress, ChunkSource source, QByteArray iv, QByteArray key,
                              ByteSink onChunk, QString expectedSha256 = {}) const;

    // The blocking forms of the two above, for code already on a worker thread. `onPlain`
    // receives the file's bytes as they are read (before compression), for digests.
    static qint64 encryptFileBlocking(bool compress, const QString &path, const QByteArray &iv,
                                      const QByteArray &key, const ByteSink &onChunk,
                                      const ByteSink &onPlain = {});
    static void decryptBlocking(const ChunkSource &source, const QByteArray &iv,
                                const QByteArray &key, ObjectDecryptor::Options options,
                                const ByteSink &onChunk);

    static QByteArray _encryptChunk(const QByteArray &data, AesCbcCipher &cipher,
                                    const QByteArray &iv);
    static QByteArray _decryptChunk(const QByteArray &data, AesCbcCipher &cipher,
                                    const QByteArray &iv);
    static QByteArray _addPKCS7Padding(const QByteArray &data);
    static QByteArray _removePKCS7Padding(const QByteArray &data);

    // Lowercase hexadecimal digests of a whole file; "" when no file exists at `path`.
    QCoro::Task<QString> hashFileSha256(QString path) const;
    QCoro::Task<QString> hashFileSha1(QString path) const;
    QCoro::Task<QString> hashData(QByteArray bytes) const;

    // A random version-4 UUID as 32 lowercase hexadecimal digits.
    QString createId() const;
    // Bytes from the secure random source; throws GeneralError when it fails.
    static QByteArray randomBytes(qsizetype count);

    static QString hashFileBlocking(const QString &path, Digest::Algorithm algorithm);
};
