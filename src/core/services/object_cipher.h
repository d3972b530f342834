#pragma once

#include "services/aes_cbc_cipher.h"
#include "services/byte_sink.h"
#include "services/chunk_pool.h"
#include "services/digest.h"
#include "services/gzip_stream.h"
#include "services/serial_worker.h"

#include <QString>

#include <memory>
#include <optional>

// Turns plaintext into the encrypted form of a Nolt object: whole 1 MiB chunks continuing one
// CBC chain, each delivered as soon as it is complete, then the final remainder, if any, with
// PKCS#7 padding. Holds at most one chunk.
class ObjectEncryptor {
public:
    static constexpr qsizetype kChunkSize = 1048576;

    ObjectEncryptor(QByteArrayView key, QByteArrayView iv, ByteSink sink);
    void update(QByteArrayView plaintext);
    void finish();
    qint64 bytesWritten() const { return m_written; }

private:
    void encryptAndDeliver(QByteArrayView plaintext);

    AesCbcCipher m_cipher;
    ByteSink m_sink;
    ChunkPool m_pool{kChunkSize};
    QByteArray m_buffer;
    qint64 m_written = 0;
};

// Turns the encrypted form of an object, arriving in chunks of any size, back into plaintext.
//
// At the end, a final remainder (the bytes after the last whole 1 MiB) loses its padding by the
// lenient rule of _removePKCS7Padding. When the ciphertext length is an exact multiple of 1 MiB
// nothing tells whether the last block is padding, so:
//  - with decompression, the gzip stream's own end decides and later bytes are ignored;
//  - given the plaintext's expected SHA-256, the last block is kept if the whole plaintext matches
//    it, and its PKCS#7 padding is removed if the plaintext without it matches instead;
//  - otherwise the last block is kept.
// Holds at most one arriving chunk, plus the last decrypted piece kept back until the end is known.
class ObjectDecryptor {
public:
    struct Options {
        bool decompress = false;
        QString expectedSha256; // lowercase hexadecimal; empty when unknown
        // Length of the whole ciphertext when known in advance; the plaintext is then hashed only
        // when the length is a multiple of 1 MiB, the one case where the digest is needed.
        qint64 knownLength = -1;
    };

    ObjectDecryptor(QByteArrayView key, QByteArrayView iv, Options options, ByteSink sink);
    void update(QByteArrayView ciphertext);
    // Throws FormatError when the ciphertext does not end on a 16-byte boundary, or when
    // decompressing and the gzip data is invalid or ends early.
    void finish();
    qint64 bytesRead() const { return m_read; }

private:
    void decryptAligned(QByteArrayView ciphertext);
    void deliverPlain(QByteArray plaintext);
    void forward(const QByteArray &plaintext);
    void flushHashBatch();
    QByteArray resolveLastBlock();

    AesCbcCipher m_cipher;
    ByteSink m_sink;
    Options m_options;
    ChunkPool m_pool{ObjectEncryptor::kChunkSize};
    std::optional<Digest> m_digest;
    std::unique_ptr<SerialWorker> m_digestWorker; // hashes on another core
    std::unique_ptr<GzipDecompressor> m_gunzip;
    QByteArray m_partial;
    QByteArray m_held;
    QByteArray m_hashBatch;
    qint64 m_read = 0;
};
