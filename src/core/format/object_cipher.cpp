/*
 * Encrypts and decrypts one object's bytes with AES-CBC as a stream. ObjectEncryptor gathers
 * plaintext into kChunkSize pieces, encrypts each full chunk as it fills, and pads only a final
 * short remainder. ObjectDecryptor decrypts 16-byte-aligned runs, holds back the newest plaintext
 * until finish decides how much of its tail is padding, optionally gunzips, and hashes content on
 * a serial worker so that a registered SHA-256 can be checked. Both classes deliver their last
 * bytes only from finish, after the last update.
 */
#include "format/object_cipher.h"

#include "exceptions/file_corrupted_exception.h"
#include "exceptions/halvora_exception.h"
#include "format/crypto_service.h"
#include "l10n/error_texts.h"

#include <utility>

namespace {
constexpr qsizetype kBlock = AesCbcCipher::kBlockSize;
constexpr qsizetype kHeldBack =
    256; // at least: covers any padding value the lenient rule may remove
constexpr qsizetype kHashBatch = 256 * 1024;

[[noreturn]] void throwDigestMismatch() {
    throw FileCorruptedException(QStringLiteral("the content does not match its registered digest"),
                                 ErrorTexts::contentDigestMismatch());
}
} // namespace

ObjectEncryptor::ObjectEncryptor(QByteArrayView key, QByteArrayView iv, ByteSink sink)
    : m_cipher(AesCbcCipher::Direction::encrypt, key, iv)
    , m_sink(std::move(sink)) {}

void ObjectEncryptor::encryptAndDeliver(QByteArrayView plaintext) {
    // A full chunk reuses a pooled buffer; the padded final piece, of another size, gets its own.
    QByteArray out = plaintext.size() == kChunkSize
                         ? m_pool.acquire()
                         : QByteArray(plaintext.size(), Qt::Uninitialized);
    m_cipher.process(plaintext.data(), ChunkPool::writable(out), plaintext.size());
    m_written += out.size();
    m_sink(out);
}

void ObjectEncryptor::update(QByteArrayView plaintext) {
    while (!plaintext.isEmpty()) {
        // With nothing buffered, whole chunks are encrypted straight from the caller's data
        // without copying.
        if (m_buffer.isEmpty() && plaintext.size() >= kChunkSize) {
            encryptAndDeliver(plaintext.first(kChunkSize));
            plaintext = plaintext.sliced(kChunkSize);
            continue;
        }
        if (m_buffer.capacity() < kChunkSize)
            m_buffer.reserve(kChunkSize);
        // Fills the buffer up to one chunk; e.g. with 100 bytes buffered, the next input supplies
        // kChunkSize - 100.
        const qsizetype step = std::min(plaintext.size(), kChunkSize - m_buffer.size());
        m_buffer.append(plaintext.first(step));
        plaintext = plaintext.sliced(step);
        if (m_buffer.size() == kChunkSize) {
            encryptAndDeliver(m_buffer);
            // Emptying the buffer lets the direct path above resume for the next input.
            m_buffer.resize(0);
        }
    }
}

void ObjectEncryptor::finish() {
    // Input that ended on a chunk boundary leaves nothing buffered and gets no padding at all;
    // e.g. exactly 2 chunks of plaintext give exactly 2 chunks of ciphertext.
    if (m_buffer.isEmpty())
        return;
    encryptAndDeliver(CryptoService::_addPKCS7Padding(m_buffer));
    m_buffer = QByteArray();
}

ObjectDecryptor::ObjectDecryptor(QByteArrayView key, QByteArrayView iv, Options options,
                                 ByteSink sink)
    : m_cipher(AesCbcCipher::Direction::decrypt, key, iv)
    , m_sink(std::move(sink))
    , m_options(std::move(options)) {
    // Lowercased once, so every later comparison uses the same form.
    m_options.expectedSha256 = m_options.expectedSha256.toLower();
    const bool haveDigest = !m_options.expectedSha256.isEmpty();
    m_verify = m_options.verify && haveDigest;
    // A length that is unknown or a whole number of chunks may end without padding, so only the
    // digest can tell whether the last bytes are padding; a length of 3 chunks plus 48 bytes, for
    // instance, needs no digest.
    const bool lengthNeedsDigest =
        m_options.knownLength < 0 || m_options.knownLength % ObjectEncryptor::kChunkSize == 0;
    // A digest is kept when verifying, or, without decompression, to settle the padding of such a
    // length.
    if (m_verify || (haveDigest && !m_options.decompress && lengthNeedsDigest)) {
        m_digest.emplace(Digest::Algorithm::sha256);
        m_digestWorker = std::make_unique<SerialWorker>(4);
    }
    if (m_options.decompress) {
        // The registered digest is that of the file, so decompressed content is what is hashed.
        ByteSink out = m_sink;
        if (m_verify)
            out = [this](const QByteArray &content) {
                hashContent(content);
                m_sink(content);
            };
        m_gunzip = std::make_unique<GzipDecompressor>(std::move(out));
    }
}

void ObjectDecryptor::update(QByteArrayView ciphertext) {
    m_read += ciphertext.size();
    // Bytes left from an earlier call are first topped up to one 16-byte block; e.g. 10 leftover
    // bytes take 6 from this input.
    if (!m_partial.isEmpty()) {
        const qsizetype step = std::min(ciphertext.size(), kBlock - m_partial.size());
        m_partial.append(ciphertext.first(step));
        ciphertext = ciphertext.sliced(step);
        if (m_partial.size() < kBlock)
            return;
        decryptAligned(m_partial);
        m_partial.clear();
    }
    // Only whole blocks are decrypted; e.g. 40 bytes give 32 decrypted and 8 kept for the next
    // call.
    const qsizetype aligned = ciphertext.size() - ciphertext.size() % kBlock;
    if (aligned > 0)
        decryptAligned(ciphertext.first(aligned));
    m_partial.append(ciphertext.sliced(aligned));
}

void ObjectDecryptor::decryptAligned(QByteArrayView ciphertext) {
    QByteArray out = ciphertext.size() == m_pool.chunkSize()
                         ? m_pool.acquire()
                         : QByteArray(ciphertext.size(), Qt::Uninitialized);
    m_cipher.process(ciphertext.data(), ChunkPool::writable(out), ciphertext.size());
    deliverPlain(std::move(out));
}

void ObjectDecryptor::deliverPlain(QByteArray plaintext) {
    // The last piece, at least kHeldBack bytes of it, waits until the next piece or the end of the
    // stream decides what its final bytes are. Whole pieces are passed on without copying.
    if (plaintext.size() >= kHeldBack) {
        // A large piece replaces the held one, and the held one before it is passed on whole.
        if (!m_held.isEmpty())
            forward(m_held);
        m_held = std::move(plaintext);
        return;
    }
    m_held.append(plaintext);
    // Small pieces gather; past twice kHeldBack, all but the last kHeldBack bytes go on, e.g. 520
    // held bytes forward 264 and keep 256.
    if (m_held.size() > 2 * kHeldBack) {
        forward(m_held.first(m_held.size() - kHeldBack));
        m_held = m_held.right(kHeldBack);
    }
}

void ObjectDecryptor::flushHashBatch() {
    if (m_hashBatch.isEmpty())
        return;
    // The task gets its own copy of the batch, and the member starts empty for the next bytes.
    m_digestWorker->post([this, batch = m_hashBatch] { m_digest->update(batch); });
    m_hashBatch = QByteArray();
}

void ObjectDecryptor::hashContent(const QByteArray &content) {
    if (content.isEmpty())
        return;
    // Small pieces are gathered so that the hashing thread is not woken for every few bytes.
    if (content.size() >= kHashBatch) {
        // Pending small bytes are posted first, so the digest sees the content in order.
        flushHashBatch();
        m_digestWorker->post([this, content] { m_digest->update(content); });
        return;
    }
    m_hashBatch.append(content);
    if (m_hashBatch.size() >= kHashBatch)
        flushHashBatch();
}

void ObjectDecryptor::forward(const QByteArray &plaintext) {
    if (plaintext.isEmpty())
        return;
    // Under decompression, plaintext goes to the decompressor, whose sink hashes and delivers it.
    if (m_gunzip) {
        m_gunzip->update(plaintext);
        return;
    }
    if (m_digest)
        hashContent(plaintext);
    m_sink(plaintext);
}

bool ObjectDecryptor::digestMatches() {
    flushHashBatch();
    // Draining applies every posted update before the result is read.
    m_digestWorker->drain();
    return m_digest->hexResult() == m_options.expectedSha256;
}

// Decides how much of the final piece is content. The whole piece is tried first; then, if the
// piece ends in a well-formed PKCS7 pad of 1 to 16 bytes, e.g. four bytes of value 4, the piece
// without that pad is tried. Each candidate is hashed onto a copy of the running digest and is
// kept only if it equals the expected value; nullopt means neither matched.
std::optional<qsizetype> ObjectDecryptor::settleFinalPiece(const Digest &before,
                                                           QByteArrayView lastPiece,
                                                           const QString &expectedSha256) {
    const QString expected = expectedSha256.toLower();
    Digest whole(before);
    whole.update(lastPiece);
    if (whole.hexResult() == expected)
        return lastPiece.size();
    if (lastPiece.size() < kBlock)
        return std::nullopt;
    const int p = static_cast<unsigned char>(lastPiece.back());
    if (p < 1 || p > kBlock)
        return std::nullopt;
    for (qsizetype i = lastPiece.size() - p; i < lastPiece.size(); ++i)
        if (static_cast<unsigned char>(lastPiece.at(i)) != p)
            return std::nullopt;
    const qsizetype content = lastPiece.size() - p;
    Digest unpadded(before);
    unpadded.update(lastPiece.first(content));
    if (unpadded.hexResult() == expected)
        return content;
    return std::nullopt;
}

QByteArray ObjectDecryptor::resolveLastPiece(const QByteArray &held) {
    const qint64 remainder = m_read % ObjectEncryptor::kChunkSize;
    // When the encrypted length ends on a chunk boundary and a digest exists, the digest decides
    // whether any padding is removed; otherwise the last byte is taken as the pad length.
    if (remainder == 0 && m_digest && !held.isEmpty()) {
        flushHashBatch();
        m_digestWorker->drain();
        if (const auto content = settleFinalPiece(*m_digest, held, m_options.expectedSha256)) {
            const QByteArray last = held.first(*content);
            if (m_verify)
                m_digest->update(last); // keeps the running digest whole for finish()
            return last;
        }
        if (m_verify)
            throwDigestMismatch();
        // Without verification, a failed match delivers the held bytes unchanged.
        return held;
    }
    QByteArray last = held;
    if (remainder > 0) {
        // The final remainder carries padding. Only bytes of the remainder can be removed.
        const int p = static_cast<unsigned char>(held.back());
        // e.g. a remainder of 48 whose last byte is 5 drops 5 bytes; a last byte of 0 or larger
        // than the remainder removes nothing.
        if (p != 0 && p <= remainder)
            last = held.first(held.size() - p);
    }
    // These last bytes bypass forward, so they are hashed here.
    if (m_verify)
        hashContent(last);
    return last;
}

void ObjectDecryptor::finish() {
    // Leftover bytes mean the ciphertext length is not a multiple of 16.
    if (!m_partial.isEmpty())
        throw FormatError(QStringLiteral("The encrypted data does not end on a 16-byte boundary"),
                          ErrorTexts::noltContentDamaged());
    const QByteArray held = std::exchange(m_held, QByteArray());
    QByteArray last;
    if (m_gunzip) {
        // With decompression, the held bytes go to the decompressor as they are.
        m_gunzip->update(held);
        m_gunzip->finish();
    } else {
        last = resolveLastPiece(held);
    }
    // The digest is checked before the last piece reaches the sink, so on a mismatch that piece is
    // never delivered.
    if (m_verify && !digestMatches())
        throwDigestMismatch();
    if (!last.isEmpty())
        m_sink(last);
}
