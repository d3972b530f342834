#pragma once

#include "format/aes_cbc_cipher.h"
#include "format/byte_sink.h"
#include "format/chunk_pool.h"
#include "format/digest.h"
#include "format/gzip_stream.h"
#include "jobs/serial_worker.h"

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
//  - given the plaintext's expected SHA-256, settleFinalPiece() decides;
//  - otherwise the last block is kept.
// With `verify` and an expected digest, the whole content (after decompression) is hashed once
// and finish() throws FileCorruptedException when it does not match: every reader that checks a
// contained file against its registered digest goes through here.
// Holds at most one arriving chunk, plus the last decrypted piece kept back until the end is known.
class ObjectDecryptor {
public:
    struct Options {
        bool decompress = false;
        QString expectedSha256; // lowercase hexadecimal; empty when unknown
        // Length of the whole ciphertext when known in advance; without `verify` the plaintext
        // is then hashed only when the length is a multiple of 1 MiB, the one case where the
        // digest is needed to find the end of the content.
        qint64 knownLength = -1;
        // Check the whole content against `expectedSha256` (ignored when that is empty).
        bool verify = false;
    };

    ObjectDecryptor(QByteArrayView key, QByteArrayView iv, Options options, ByteSink sink);
    void update(QByteArrayView ciphertext);
    // Throws FormatError when the ciphertext does not end on a 16-byte boundary, or when
    // decompressing and the gzip data is invalid or ends early; FileCorruptedException when
    // verifying and the content does not match its digest.
    void finish();
    qint64 bytesRead() const { return m_read; }

    // The end of an uncompressed object whose length is a multiple of 1 MiB. `before` holds the
    // digest of all content ahead of `lastPiece` (which is at least one block long). The whole
    // piece is content when the digest of everything matches `expectedSha256`; otherwise, when
    // the piece ends in strict PKCS#7 padding (1 to 16 bytes, each equal to their count) and the
    // digest without it matches, the bytes before the padding are. Answers the number of
    // content bytes of `lastPiece`, or nothing when neither form matches.
    static std::optional<qsizetype> settleFinalPiece(const Digest &before, QByteArrayView lastPiece,
                                                     const QString &expectedSha256);

private:
    void decryptAligned(QByteArrayView ciphertext);
    void deliverPlain(QByteArray plaintext);
    void forward(const QByteArray &plaintext);
    void hashContent(const QByteArray &content);
    void flushHashBatch();
    bool digestMatches();
    QByteArray resolveLastPiece(const QByteArray &held);

    AesCbcCipher m_cipher;
    ByteSink m_sink;
    Options m_options;
    bool m_verify = false;
    ChunkPool m_pool{ObjectEncryptor::kChunkSize};
    std::optional<Digest> m_digest;
    std::unique_ptr<SerialWorker> m_digestWorker; // hashes on another core
    std::unique_ptr<GzipDecompressor> m_gunzip;
    QByteArray m_partial;
    QByteArray m_held;
    QByteArray m_hashBatch;
    qint64 m_read = 0;
};
