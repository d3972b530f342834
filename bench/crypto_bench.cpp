/*
 * Measures the throughput of object encryption and decryption on 16 MiB of pseudo-random bytes,
 * and of gzip compression on 8 MiB of word-like text, either as one stream or through the parallel
 * compressor. Each input is built before the timed loop starts. Each cipher or compressor hands
 * its output chunks to a callback that only adds up their sizes, so the timing leaves out any
 * storage. SetBytesProcessed turns the iteration count into a bytes-per-second figure.
 */
#include "format/gzip_stream.h"
#include "format/object_cipher.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {
// Seed 1 makes the content the same on every run; each byte is the low 8 bits of one 32-bit draw.
QByteArray randomBytes(qsizetype size) {
    std::mt19937 generator(1);
    QByteArray out(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        out[i] = char(generator() & 0xff);
    return out;
}

// Builds text that repeats a small set of words, with a number below 10000 after about one word in
// five, so gzip has redundancy to find; seed 7 keeps it fixed.
QByteArray text(qsizetype size) {
    static const char *words[] = {"nolt ",   "sealed ", "object ",  "chunk ",
                                  "vector ", "key ",    "digest\n", "file "};
    std::mt19937 generator(7);
    QByteArray out;
    while (out.size() < size) {
        out.append(words[generator() % 8]);
        if (generator() % 5 == 0)
            out.append(QByteArray::number(generator() % 10000));
    }
    // The last word can run past `size`, so the result is cut to exactly `size` bytes.
    return out.left(size);
}

// A fixed 32-byte key and 16-byte IV shared by both cipher benchmarks.
const QByteArray kKey(32, 'k');
const QByteArray kIv(16, 'i');

void BM_ObjectEncrypt(benchmark::State &state) {
    const QByteArray plain = randomBytes(16 << 20);
    for (auto _ : state) {
        qint64 n = 0;
        ObjectEncryptor encryptor(kKey, kIv, [&](const QByteArray &c) { n += c.size(); });
        encryptor.update(plain);
        encryptor.finish();
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * plain.size());
}
BENCHMARK(BM_ObjectEncrypt)->Unit(benchmark::kMillisecond);

void BM_ObjectDecrypt(benchmark::State &state) {
    QByteArray cipher;
    // The ciphertext is made once, before the loop, so only decryption is timed.
    ObjectEncryptor encryptor(kKey, kIv, [&](const QByteArray &c) { cipher.append(c); });
    encryptor.update(randomBytes(16 << 20));
    encryptor.finish();
    for (auto _ : state) {
        qint64 n = 0;
        ObjectDecryptor decryptor(kKey, kIv, {}, [&](const QByteArray &c) { n += c.size(); });
        decryptor.update(cipher);
        decryptor.finish();
        benchmark::DoNotOptimize(n);
    }
    // Throughput counts ciphertext bytes, and these can differ from the 16 MiB of plain input.
    state.SetBytesProcessed(state.iterations() * cipher.size());
}
BENCHMARK(BM_ObjectDecrypt)->Unit(benchmark::kMillisecond);

void BM_Gzip(benchmark::State &state) {
    const QByteArray input = text(8 << 20);
    for (auto _ : state) {
        qint64 n = 0;
        if (state.range(0) == 0) {
            GzipCompressor gzip([&](const QByteArray &c) { n += c.size(); });
            gzip.update(input);
            gzip.finish();
        } else {
            // The argument doubles as the thread count here, 1 or 2.
            ParallelGzipCompressor gzip([&](const QByteArray &c) { n += c.size(); },
                                        int(state.range(0)));
            gzip.update(input);
            gzip.finish();
        }
        // Compressed size over input size: 2 MiB out of 8 MiB gives 0.25.
        state.counters["ratio"] = double(n) / double(input.size());
    }
    state.SetBytesProcessed(state.iterations() * input.size());
}
// 0: one zlib stream on this thread; 1 and 2: parallel blocks on that many threads.
BENCHMARK(BM_Gzip)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
