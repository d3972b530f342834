#pragma once

#include "format/byte_sink.h"

#include <QByteArrayView>

#include <deque>
#include <future>
#include <memory>

struct z_stream_s;

// gzip (one member) at level 6, 15-bit window, memory level 8, default strategy,
// compressed on the calling thread.
class GzipCompressor {
public:
    explicit GzipCompressor(ByteSink sink);
    ~GzipCompressor();
    void update(QByteArrayView data);
    void finish();

private:
    void run(int flush);
    ByteSink m_sink;
    std::unique_ptr<z_stream_s> m_stream;
    QByteArray m_out;
    bool m_open = false;
};

// The same gzip format compressed in parallel blocks. Each block is raw deflate primed with
// the last 32 KiB of the block before it and ended on a byte boundary (sync flush); the last
// block ends the stream. Together with one gzip header and a trailer holding the CRC-32 and
// length of the whole input they form one standard single-member gzip stream that any gzip
// reader, a plain zlib inflate included, decodes. Output is delivered in input order on the
// calling thread.
class ParallelGzipCompressor {
public:
    static constexpr qsizetype kBlockSize = 1 << 20;
    // A compressed block with the CRC-32 and length of its input.
    struct Packed {
        QByteArray out;
        unsigned long crc = 0;
        qsizetype inputLength = 0;
    };
    ParallelGzipCompressor(ByteSink sink, int threads = 2);
    ~ParallelGzipCompressor();
    void update(QByteArrayView data);
    // The same; a whole block's array is kept as a shared copy (it must not change meanwhile).
    void update(const QByteArray &data);
    void finish();

private:
    void submit(bool last);
    void deliverFront();

    ByteSink m_sink;
    int m_threads;
    QByteArray m_block;
    QByteArray m_previous;
    std::deque<std::future<Packed>> m_pending;
    unsigned long m_crc;
    quint64 m_length = 0;
    bool m_headerWritten = false;
};

// Inflates a gzip stream. Bytes after the end of the first member are ignored (an object
// may carry cipher padding after its gzip data); a stream that never ends is an error.
class GzipDecompressor {
public:
    explicit GzipDecompressor(ByteSink sink);
    ~GzipDecompressor();
    void update(QByteArrayView data);
    void finish();
    bool ended() const { return m_ended; }

private:
    ByteSink m_sink;
    std::unique_ptr<z_stream_s> m_stream;
    QByteArray m_out;
    bool m_ended = false;
};
