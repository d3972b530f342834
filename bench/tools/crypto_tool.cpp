// Whole-process measurements of sealing and object decryption, one operation per process so
// that the peak resident memory reported belongs to that operation alone. Driven by
// bench/run_crypto_bench.sh.
#include "format/crypto_service.h"
#include "format/gzip_stream.h"
#include "format/nolt_object_reader.h"
#include "format/nolt_sealer.h"
#include "platform/crypto_library.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>

#include <cstdio>
#include <exception>
#include <random>

namespace {

double peakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Wall-clock speed (what a user sees), plus the CPU time of the whole process: on a loaded
// machine the wall clock runs ahead of the CPU time the operation was given.
void report(const char *what, qint64 bytes, qint64 nanoseconds) {
    const double seconds = double(nanoseconds) / 1e9;
    std::printf("%s bytes=%lld seconds=%.3f mbps=%.1f cpu_seconds=%.3f peak_rss_mib=%.1f\n", what,
                static_cast<long long>(bytes), seconds, double(bytes) / seconds / 1e6, cpuSeconds(),
                peakRssMiB());
}

// Words with random spacing and numbers: compresses by roughly 3:1 at level 6, like ordinary text.
int makeText(const QString &path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    static const char *words[] = {"the ",     "sealed ", "report ",  "of ",       "quarter ",
                                  "revenue ", "and ",    "costs ",   "were ",     "reviewed ",
                                  "by ",      "board ",  "members ", "on ",       "date ",
                                  "with ",    "notes, ", "figures ", "appendix ", "section\n"};
    std::mt19937 generator(42);
    QByteArray block;
    qint64 written = 0;
    while (written < size) {
        block.clear();
        while (block.size() < (1 << 20)) {
            block.append(words[generator() % 20]);
            if (generator() % 7 == 0)
                block.append(QByteArray::number(generator() % 100000)).append(' ');
        }
        const qint64 n = std::min<qint64>(block.size(), size - written);
        file.write(block.constData(), n);
        written += n;
    }
    return 0;
}

int seal(const QString &input, const QString &output, bool compress, const QString &recordPath) {
    FileModel entry;
    entry.name = QFileInfo(input).fileName();
    entry.localPath = input;
    entry.compressed = compress;
    entry.size = QFileInfo(input).size();
    NoltSealer::Input in;
    in.noltId = QStringLiteral("bench.0123456789abcdef0123456789abcdef");
    in.files = {entry};
    in.outputFile = output;
    in.serverName = QStringLiteral("https://bench.invalid");
    QElapsedTimer timer;
    timer.start();
    const RegisterNoltDto record = NoltSealer(in, {}).sealBlocking();
    report(compress ? "seal_compressed" : "seal", entry.size, timer.nsecsElapsed());
    // The bench's own throw-away key, kept for the decryption run.
    QFile side(recordPath);
    if (!side.open(QIODevice::WriteOnly))
        return 1;
    const RegisterObjectDto &o = record.objects.front();
    side.write(QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(o.offset)
                   .arg(o.length)
                   .arg(o.encryptionParameters.value(QStringLiteral("key")),
                        o.encryptionParameters.value(QStringLiteral("iv")), o.hash)
                   .toLatin1());
    return 0;
}

int decrypt(const QString &nolt, const QString &recordPath, bool withDigest) {
    QFile side(recordPath);
    if (!side.open(QIODevice::ReadOnly))
        return 1;
    const QList<QByteArray> fields = side.readAll().trimmed().split(' ');
    NoltObjectReader::Object o;
    o.offset = fields.at(0).toLongLong();
    o.size = fields.at(1).toLongLong();
    o.key = QByteArray::fromBase64(fields.at(2));
    o.iv = QByteArray::fromBase64(fields.at(3));
    if (withDigest)
        o.expectedSha256 = QString::fromLatin1(fields.at(4));
    qint64 plain = 0;
    QElapsedTimer timer;
    timer.start();
    NoltObjectReader::decryptBlocking(nolt, o,
                                      [&](const QByteArray &chunk) { plain += chunk.size(); });
    report(withDigest ? "decrypt_checked" : "decrypt", o.size, timer.nsecsElapsed());
    return 0;
}

// Single-threaded zlib level 6 gzip of a file, the baseline of compressed sealing.
int gzipBaseline(const QString &input) {
    QFile file(input);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return 1;
    qint64 packed = 0;
    QElapsedTimer timer;
    timer.start();
    GzipCompressor gzip([&](const QByteArray &chunk) { packed += chunk.size(); });
    QByteArray block(1 << 20, Qt::Uninitialized);
    qint64 n = 0, total = 0;
    while ((n = file.read(block.data(), block.size())) > 0) {
        gzip.update(QByteArrayView(block.constData(), n));
        total += n;
    }
    gzip.finish();
    report("gzip1", total, timer.nsecsElapsed());
    std::printf("gzip1_ratio %.3f\n", double(packed) / double(total));
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    keepCryptoLibraryStateUntilExit();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.size() == 3 && args[0] == QLatin1String("make-text"))
            return makeText(args[1], args[2].toLongLong());
        if (args.size() == 5 && args[0] == QLatin1String("seal"))
            return seal(args[1], args[2], args[3] == QLatin1String("compress"), args[4]);
        if (args.size() == 4 && args[0] == QLatin1String("decrypt"))
            return decrypt(args[1], args[2], args[3] == QLatin1String("digest"));
        if (args.size() == 2 && args[0] == QLatin1String("gzip"))
            return gzipBaseline(args[1]);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    std::fprintf(
        stderr,
        "usage: halvora_crypto_tool make-text PATH SIZE | seal IN OUT compress|plain RECORD |"
        " decrypt NOLT RECORD digest|nodigest | gzip IN\n");
    return 2;
}
