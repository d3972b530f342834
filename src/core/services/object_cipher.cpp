/*
 * Streams AES-CBC encryption and decryption of objects in pieces. The encryptor collects plaintext
 * into kChunkSize chunks and encrypts each one. Only a final partial chunk gets PKCS7 padding, so
 * input whose length is a multiple of the chunk size ends unpadded. The decryptor reassembles
 * whole 16-byte blocks and decrypts them. It holds back the trailing plaintext until finish
 * decides whether it carries padding, and passes the rest to gunzip or the sink, hashing it on a
 * worker when needed. finish must be called last.
 */
#include "services/object_cipher.h"

#include "exceptions/halvora_exception.h"
#include "services/crypto_service.h"

namespace {
constexpr qsizetype kBlock = AesCbcCipher::kBlockSize;
// Padding is one byte, at most 255, so holding back 256 bytes keeps any padding the lenient rule
// may strip inside the held bytes.
constexpr qsizetype kHeldBack =
    256; // at least: covers any padding value the lenient rule may remove
constexpr qsizetype kHashBatch = 256 * 1024;
} // namespace

ObjectEncryptor::ObjectEncryptor(QByteArrayView key, QByteArrayView iv, ByteSink sink)
    : m_cipher(AesCbcCipher::Direction::encrypt, key, iv)
    , m_sink(std::move(sink)) {}

void ObjectEncryptor::encryptAndDeliver(QByteArrayView plaintext) {
    // Full chunks reuse pooled buffers. Other sizes get a fresh buffer.
    QByteArray out = plaintext.size() == kChunkSize
                         ? m_pool.acquire()
                         : QByteArray(plaintext.size(), Qt::Uninitialized);
    m_cipher.process(plaintext.data(), ChunkPool::writable(out), plaintext.size());
    m_written += out.size();
    m_sink(out);
}

void ObjectEncryptor::update(QByteArrayView plaintext) {
    while (!plaintext.isEmpty()) {
        // When nothing is buffered and a full chunk is available, it is encrypted straight from
        // the input without copying.
        if (m_buffer.isEmpty() && plaintext.size() >= kChunkSize) {
            encryptAndDeliver(plaintext.first(kChunkSize));
            plaintext = plaintext.sliced(kChunkSize);
            continue;
        }
        if (m_buffer.capacity() < kChunkSize)
            m_buffer.reserve(kChunkSize);
        const qsizetype step = std::min(plaintext.size(), kChunkSize - m_buffer.size());
        m_buffer.append(plaintext.first(step));
        plaintext = plaintext.sliced(step);
        if (m_buffer.size() == kChunkSize) {
            encryptAndDeliver(m_buffer);
            m_buffer.resize(0);
        }
    }
}

void ObjectEncryptor::finish() {
    // An empty buffer means the input was empty or a whole number of chunks, and then no padding
    // block is written.
    if (m_buffer.isEmpty())
        return;
    // A 10-byte remainder becomes 16 bytes, padded with six bytes of value 6.
    encryptAndDeliver(CryptoService::_addPKCS7Padding(m_buffer));
    m_buffer = QByteArray();
}

ObjectDecryptor::ObjectDecryptor(QByteArrayView key, QByteArrayView iv, Options options,
                                 ByteSink sink)
    : m_cipher(AesCbcCipher::Direction::decrypt, key, iv)
    , m_sink(std::move(sink))
    , m_options(std::move(options)) {
    // A digest is needed only when the length cannot say whether padding exists: the length is
    // unknown or is a multiple of the chunk size.
    const bool lengthNeedsDigest =
        m_options.knownLength < 0 || m_options.knownLength % ObjectEncryptor::kChunkSize == 0;
    if (!m_options.decompress && !m_options.expectedSha256.isEmpty() && lengthNeedsDigest) {
        m_digest.emplace(Digest::Algorithm::sha256);
        m_digestWorker = std::make_unique<SerialWorker>();
    }
    if (m_options.decompress)
        m_gunzip = std::make_unique<GzipDecompressor>(m_sink);
}

void ObjectDecryptor::update(QByteArrayView ciphertext) {
    m_read += ciphertext.size();
    // A previously split block is completed first. If the input is still too short, the method
    // waits for more.
    if (!m_partial.isEmpty()) {
        const qsizetype step = std::min(ciphertext.size(), kBlock - m_partial.size());
        m_partial.append(ciphertext.first(step));
        ciphertext = ciphertext.sliced(step);
        if (m_partial.size() < kBlock)
            return;
        decryptAligned(m_partial);
        m_partial.clear();
    }
    // For example, with 37 bytes, 32 are decrypted now and 5 are kept for the next call.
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
        if (!m_held.isEmpty())
            forward(m_held);
        m_held = std::move(plaintext);
        return;
    }
    m_held.append(plaintext);
    // Once more than 512 bytes are held, all but the last 256 are passed on.
    if (m_held.size() > 2 * kHeldBack) {
        forward(m_held.first(m_held.size() - kHeldBack));
        m_held = m_held.right(kHeldBack);
    }
}

void ObjectDecryptor::flushHashBatch() {
    if (m_hashBatch.isEmpty())
        return;
    // The batch is copied into the task so the buffer can be reset. Updates run on the worker in
    // the order they were posted.
    m_digestWorker->post([this, batch = m_hashBatch] { m_digest->update(batch); });
    m_hashBatch = QByteArray();
}

void ObjectDecryptor::forward(const QByteArray &plaintext) {
    if (plaintext.isEmpty())
        return;
    if (m_digest) {
        // Small pieces are gathered so that the hashing thread is not woken for every few bytes.
        if (plaintext.size() >= kHashBatch) {
            flushHashBatch();
            m_digestWorker->post([this, plaintext] { m_digest->update(plaintext); });
        } else {
            m_hashBatch.append(plaintext);
            if (m_hashBatch.size() >= kHashBatch)
                flushHashBatch();
        }
    }
    if (m_gunzip)
        m_gunzip->update(plaintext);
    else
        m_sink(plaintext);
}

QByteArray ObjectDecryptor::resolveLastBlock() {
    // Bytes beyond the last whole chunk. Only the final partial chunk was padded when encrypting.
    const qint64 remainder = m_read % ObjectEncryptor::kChunkSize;
    if (m_held.isEmpty())
        return m_held;
    if (remainder > 0) {
        // The final remainder carries padding. Only bytes of the remainder can be removed.
        const int p = static_cast<unsigned char>(m_held.back());
        // A value of 0, or one larger than the remainder, cannot be padding, so the bytes are kept
        // whole. Otherwise the value alone decides how many bytes are stripped.
        if (p == 0 || p > remainder)
            return m_held;
        return m_held.first(m_held.size() - p);
    }
    // Without a digest, an aligned stream is taken as unpadded.
    if (!m_digest)
        return m_held;
    flushHashBatch();
    // Waits for every queued update before the digest is copied.
    m_digestWorker->drain();
    const QString expected = m_options.expectedSha256.toLower();
    Digest whole(*m_digest);
    whole.update(m_held);
    // The data as it stands is tried first. Strict PKCS7 stripping is accepted only if the hash of
    // the stripped data then matches.
    if (whole.hexResult() == expected)
        return m_held;
    const int p = static_cast<unsigned char>(m_held.back());
    if (p < 1 || p > kBlock)
        return m_held;
    for (qsizetype i = m_held.size() - p; i < m_held.size(); ++i)
        if (static_cast<unsigned char>(m_held.at(i)) != p)
            return m_held;
    QByteArray stripped = m_held.first(m_held.size() - p);
    Digest unpadded(*m_digest);
    unpadded.update(stripped);
    return unpadded.hexResult() == expected ? stripped : m_held;
}

void ObjectDecryptor::finish() {
    if (!m_partial.isEmpty())
        throw FormatError(QStringLiteral("The encrypted data does not end on a 16-byte boundary"));
    QByteArray last = resolveLastBlock();
    m_held.clear();
    if (m_gunzip) {
        m_gunzip->update(last);
        m_gunzip->finish();
    } else if (!last.isEmpty()) {
        m_sink(last);
    }
}
