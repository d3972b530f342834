/*
 * Compresses to gzip and decompresses from it through zlib, passing output to a ByteSink as it is
 * produced. GzipCompressor and GzipDecompressor each drive one z_stream on the calling thread.
 * ParallelGzipCompressor splits input into 1 MiB blocks and deflates each one with std::async as
 * raw deflate, primed with the tail of the block before it. It then writes one header, the blocks
 * in input order and a trailer whose CRC-32 is combined from the per-block CRCs. Callers use
 * update any number of times, then finish once.
 */
#include "format/gzip_stream.h"

#include "exceptions/halvora_exception.h"
#include "l10n/error_texts.h"

#include <zlib.h>

#include <climits>

namespace {
constexpr int kLevel = 6;
constexpr int kWindowBits = 15;
constexpr int kMemLevel = 8;
// Each deflate or inflate pass fills up to this much of the buffer before it goes to the sink.
constexpr qsizetype kOutSize = 256 * 1024;
// A 15-bit window reaches back 32 KiB, the most history a back-reference can use.
constexpr qsizetype kDictionary = 32 * 1024;
// zlib takes input lengths as uInt, so input goes in steps of at most 1 GiB, even when the whole
// input is over 4 GiB.
constexpr qsizetype kMaxStep = qsizetype(1) << 30;

Bytef *in(QByteArrayView data) {
    return reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
}

QString zlibMessage(const z_stream &stream, int rc) {
    // Falls back to the return code when zlib gives no message.
    return stream.msg ? QString::fromLatin1(stream.msg) : QStringLiteral("error %1").arg(rc);
}

// One block compressed, with the CRC-32 of its input (computed here, on the block's thread).
ParallelGzipCompressor::Packed deflateBlock(QByteArray input, QByteArray dictionary, bool last) {
    z_stream stream{};
    // Negative window bits give raw deflate with no header or trailer, because the parallel writer
    // emits one gzip header and trailer for the whole stream.
    if (deflateInit2(&stream, kLevel, Z_DEFLATED, -kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw GeneralError(QStringLiteral("Cannot set up gzip compression"),
                           ErrorTexts::compressionFailed());
    // Ends zlib's state on every exit, including the throws below.
    struct End {
        z_stream *s;
        ~End() { deflateEnd(s); }
    } end{&stream};
    if (!dictionary.isEmpty() &&
        deflateSetDictionary(&stream, in(dictionary), uInt(dictionary.size())) != Z_OK)
        throw GeneralError(QStringLiteral("Cannot prime gzip compression"),
                           ErrorTexts::compressionFailed());
    // The extra 64 bytes are headroom; if the buffer still fills, the loop below doubles it.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(input.size()))) + 64, Qt::Uninitialized);
    stream.next_in = in(input);
    stream.avail_in = uInt(input.size());
    qsizetype produced = 0;
    // A sync flush ends a middle block on a byte boundary, so the next block's output can follow
    // it directly. Only the last block ends the stream.
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
        if (produced == out.size())
            out.resize(out.size() * 2);
        stream.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
        stream.avail_out = uInt(out.size() - produced);
        const int rc = deflate(&stream, flush);
        // Counts from the buffer's start because next_out was placed at `produced`. For example, a
        // buffer of 1000 with 300 already produced: if deflate writes 200, avail_out is 500 and
        // produced becomes 500.
        produced = out.size() - stream.avail_out;
        if (rc == Z_STREAM_END)
            break;
        // Z_BUF_ERROR only means no progress was possible with this much space, so the loop grows
        // the buffer and tries again.
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            throw GeneralError(QStringLiteral("gzip compression failed: ") +
                                   zlibMessage(stream, rc),
                               ErrorTexts::compressionFailed());
        // With a sync flush, space left over after all input is taken means the flush is complete.
        if (!last && stream.avail_in == 0 && stream.avail_out != 0)
            break;
    }
    out.resize(produced);
    // The CRC is taken in 1 GiB steps because crc32 takes its length as uInt.
    unsigned long crc = crc32(0L, Z_NULL, 0);
    for (qsizetype done = 0; done < input.size();) {
        const qsizetype step = std::min(input.size() - done, kMaxStep);
        crc = crc32(crc, reinterpret_cast<const Bytef *>(input.constData() + done), uInt(step));
        done += step;
    }
    return {out, crc, input.size()};
}

// gzip stores its trailer numbers least significant byte first.
void putLittleEndian32(QByteArray &out, quint32 value) {
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}
} // namespace

GzipCompressor::GzipCompressor(ByteSink sink)
    : m_sink(std::move(sink))
    , m_stream(std::make_unique<z_stream_s>())
    , m_out(kOutSize, Qt::Uninitialized) {
    *m_stream = z_stream{};
    // Window bits plus 16 makes zlib write the gzip header and trailer itself.
    if (deflateInit2(m_stream.get(), kLevel, Z_DEFLATED, kWindowBits + 16, kMemLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        throw GeneralError(QStringLiteral("Cannot set up gzip compression"),
                           ErrorTexts::compressionFailed());
    // Set only after a successful init, so the destructor never ends a stream that was not set up.
    m_open = true;
}

GzipCompressor::~GzipCompressor() {
    if (m_open)
        deflateEnd(m_stream.get());
}

// Drains deflate into m_out, passing each filled part to the sink. With Z_FINISH it runs until the
// stream ends. With Z_NO_FLUSH it stops once the input is taken and the buffer was not filled,
// because a full buffer may mean more output is waiting.
void GzipCompressor::run(int flush) {
    for (;;) {
        m_stream->next_out = reinterpret_cast<Bytef *>(m_out.data());
        m_stream->avail_out = uInt(m_out.size());
        const int rc = deflate(m_stream.get(), flush);
        const qsizetype produced = m_out.size() - m_stream->avail_out;
        if (produced > 0)
            m_sink(QByteArray(m_out.constData(), produced));
        if (rc == Z_STREAM_END)
            return;
        if (rc != Z_OK && rc != Z_BUF_ERROR)
            throw GeneralError(QStringLiteral("gzip compression failed: ") +
                                   zlibMessage(*m_stream, rc),
                               ErrorTexts::compressionFailed());
        if (flush == Z_NO_FLUSH && m_stream->avail_in == 0 && m_stream->avail_out != 0)
            return;
    }
}

void GzipCompressor::update(QByteArrayView data) {
    while (!data.isEmpty()) {
        const qsizetype step = std::min(data.size(), kMaxStep);
        m_stream->next_in = in(data.first(step));
        m_stream->avail_in = uInt(step);
        run(Z_NO_FLUSH);
        data = data.sliced(step);
    }
}

void GzipCompressor::finish() {
    // finish may follow no update at all, which gives an empty gzip member.
    m_stream->next_in = nullptr;
    m_stream->avail_in = 0;
    run(Z_FINISH);
}

ParallelGzipCompressor::ParallelGzipCompressor(ByteSink sink, int threads)
    : m_sink(std::move(sink))
    , m_threads(std::max(1, threads))
    , m_crc(crc32(0L, Z_NULL, 0)) {}

// Waits for block tasks still running when finish was not reached; their output is dropped.
ParallelGzipCompressor::~ParallelGzipCompressor() {
    for (auto &future : m_pending)
        if (future.valid())
            future.wait();
}

void ParallelGzipCompressor::update(const QByteArray &data) {
    // A whole block as it was read goes on as it is, shared rather than copied.
    if (m_block.isEmpty() && data.size() == kBlockSize) {
        m_block = data;
        submit(false);
        return;
    }
    update(QByteArrayView(data));
}

void ParallelGzipCompressor::update(QByteArrayView data) {
    while (!data.isEmpty()) {
        // After submit, m_block is a fresh empty array, so room for a whole block is reserved once
        // per block.
        if (m_block.capacity() < kBlockSize)
            m_block.reserve(kBlockSize);
        const qsizetype step = std::min(data.size(), kBlockSize - m_block.size());
        m_block.append(data.first(step));
        data = data.sliced(step);
        if (m_block.size() == kBlockSize)
            submit(false);
    }
}

void ParallelGzipCompressor::finish() {
    // The last block may be empty; it still has to carry the end of the stream.
    submit(true);
    while (!m_pending.empty())
        deliverFront();
    QByteArray trailer;
    putLittleEndian32(trailer, quint32(m_crc));
    // gzip's length field holds the input size modulo 2^32.
    putLittleEndian32(trailer, quint32(m_length & 0xffffffffu));
    m_sink(trailer);
}

void ParallelGzipCompressor::submit(bool last) {
    if (!m_headerWritten) {
        // Magic, deflate, no flags, no time, no extra flags, Unix: what zlib writes.
        static const char header[10] = {'\x1f', '\x8b', 8, 0, 0, 0, 0, 0, 0, 3};
        m_sink(QByteArray(header, sizeof header));
        m_headerWritten = true;
    }
    // Counts uncompressed bytes across all blocks for the trailer.
    m_length += quint64(m_block.size());
    QByteArray dictionary =
        m_previous.size() > kDictionary ? m_previous.right(kDictionary) : m_previous;
    // std::async copies its arguments, so the task keeps its own block and dictionary; reassigning
    // m_block below does not touch them.
    m_pending.push_back(std::async(std::launch::async, deflateBlock, m_block, dictionary, last));
    m_previous = m_block;
    m_block = QByteArray();
    // One block more than there are threads: when a block finishes before the one ahead of it,
    // its thread starts on the next at once instead of waiting for the one ahead to be taken.
    while (qsizetype(m_pending.size()) > m_threads + 1)
        deliverFront();
}

void ParallelGzipCompressor::deliverFront() {
    // get() waits for the oldest block and rethrows its exception. Taking from the front keeps
    // output in input order.
    const Packed packed = m_pending.front().get();
    m_pending.pop_front();
    // crc32_combine appends a block's CRC given only its input length, so the whole-input CRC
    // never needs the data again.
    m_crc = crc32_combine(m_crc, packed.crc, z_off_t(packed.inputLength));
    m_sink(packed.out);
}

GzipDecompressor::GzipDecompressor(ByteSink sink)
    : m_sink(std::move(sink))
    , m_stream(std::make_unique<z_stream_s>())
    , m_out(kOutSize, Qt::Uninitialized) {
    *m_stream = z_stream{};
    // Window bits plus 16 accepts gzip input only.
    if (inflateInit2(m_stream.get(), kWindowBits + 16) != Z_OK)
        throw GeneralError(QStringLiteral("Cannot set up gzip decompression"),
                           ErrorTexts::compressionFailed());
}

GzipDecompressor::~GzipDecompressor() {
    inflateEnd(m_stream.get());
}

void GzipDecompressor::update(QByteArrayView data) {
    // Once the first member has ended, further input is ignored.
    while (!data.isEmpty() && !m_ended) {
        const qsizetype step = std::min(data.size(), kMaxStep);
        m_stream->next_in = in(data.first(step));
        m_stream->avail_in = uInt(step);
        for (;;) {
            m_stream->next_out = reinterpret_cast<Bytef *>(m_out.data());
            m_stream->avail_out = uInt(m_out.size());
            const int rc = inflate(m_stream.get(), Z_NO_FLUSH);
            const qsizetype produced = m_out.size() - m_stream->avail_out;
            if (produced > 0)
                m_sink(QByteArray(m_out.constData(), produced));
            if (rc == Z_STREAM_END) {
                m_ended = true;
                return;
            }
            // Z_BUF_ERROR here means inflate needs more input, so it moves on to the next slice. A
            // pass that took all input without filling the buffer does the same.
            if (rc == Z_BUF_ERROR ||
                (rc == Z_OK && m_stream->avail_in == 0 && m_stream->avail_out != 0))
                break;
            if (rc != Z_OK)
                throw FormatError(QStringLiteral("Invalid gzip data: ") +
                                      zlibMessage(*m_stream, rc),
                                  ErrorTexts::noltContentDamaged());
        }
        data = data.sliced(step);
    }
}

void GzipDecompressor::finish() {
    // Input that stops before the gzip trailer is a format error.
    if (!m_ended)
        throw FormatError(QStringLiteral("Invalid gzip data: unexpected end of stream"),
                          ErrorTexts::noltContentDamaged());
}
