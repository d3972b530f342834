// Figures of the API client: the sign-in work challenge, the transfers against the reference
// server, and extraction of a contained file to disk.
#include "api/api_service.h"
#include "api/challenge_helper.h"
#include "api/in_memory_session_storage.h"
#include "common/await_task.h"
#include "common/reference_server.h"
#include "format/crypto_service.h"
#include "format/digest.h"
#include "format/nolt_file_extractor.h"
#include "format/nolt_header.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// One mebibyte, 1,048,576 bytes; it is both the sample's block size and the factor that turns MiB
// counts into bytes.
constexpr qint64 kMiB = 1 << 20;

// Unset, unparsable, zero or negative values of HALVORA_BENCH_SIZE_MIB fall back to 1024, so the
// default sample is 1 GiB.
qint64 benchSizeMiB() {
    bool ok = false;
    const qint64 size = qEnvironmentVariableIntValue("HALVORA_BENCH_SIZE_MIB", &ok);
    return ok && size > 0 ? size : 1024;
}

// Writes `mib` MiB of varied bytes (a random MiB, each copy with its own first bytes).
bool writeSample(const QString &path, qint64 mib) {
    QByteArray block(kMiB, Qt::Uninitialized);
    // A fixed seed, so every run writes the same bytes.
    QRandomGenerator generator(42);
    // fillRange fills 32-bit words, so the count is bytes divided by 4: 1,048,576 / 4 = 262,144
    // words.
    generator.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (qint64 i = 0; i < mib; ++i) {
        // Overwrites the first 8 bytes with the block index, so for i = 3 the block starts with
        // the bytes of qint64 3, and no two MiB of the file are identical.
        std::memcpy(block.data(), &i, sizeof i);
        if (file.write(block) != block.size())
            return false;
    }
    // Any short write has already returned false; otherwise the result is that of the flush.
    return file.flush();
}

// The challenge of a million steps on the event loop, with a 1 ms timer watching the loop.
void BM_ChallengeMillionSteps(benchmark::State &state) {
    for (auto _ : state) {
        QElapsedTimer gapClock;
        qint64 worstGapNs = 0;
        QTimer watcher;
        watcher.setTimerType(Qt::PreciseTimer);
        watcher.setInterval(1);
        // Each tick records the time since the previous tick and restarts the clock. Ticks fire
        // only when the event loop is free, so worstGapNs ends up as the longest span the
        // challenge kept the loop busy.
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            worstGapNs = std::max(worstGapNs, gapClock.nsecsElapsed());
            gapClock.start();
        });
        QElapsedTimer total;
        total.start();
        gapClock.start();
        watcher.start();
        // waitFor runs an event loop until the coroutine finishes, which is what lets the watcher
        // tick during the million steps.
        const QString result = QCoro::waitFor(
            ChallengeHelper::resolveChallenge(QStringLiteral("benchmark-challenge"), 1000000));
        // Stopped before the counters are read, so no later tick changes worstGapNs.
        watcher.stop();
        const double seconds = double(total.nsecsElapsed()) / 1e9;
        benchmark::DoNotOptimize(result);
        state.counters["seconds"] = seconds;
        // The longest time the loop went without serving the 1 ms timer.
        state.counters["worst_stall_ms"] = double(worstGapNs) / 1e6;
    }
}
BENCHMARK(BM_ChallengeMillionSteps)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Extraction of one contained file (of HALVORA_BENCH_SIZE_MIB, default 1 GiB) to disk with
// verification of its digest, through the atomic save.
void BM_ExtractToFile(benchmark::State &state) {
    QTemporaryDir dir;
    const qint64 mib = benchSizeMiB();
    const QString plainPath = dir.filePath(QStringLiteral("plain.bin"));
    const QString noltPath = dir.filePath(QStringLiteral("sample.nolt"));
    if (!writeSample(plainPath, mib)) {
        state.SkipWithError("cannot write the sample");
        return;
    }
    // A random 32-byte key and 16-byte IV, plus the SHA-256 of the plain sample, which extraction
    // checks against.
    NoltObjectReader::Object object;
    object.key = CryptoService::randomBytes(32);
    object.iv = CryptoService::randomBytes(16);
    object.expectedSha256 = CryptoService::hashFileBlocking(plainPath, Digest::Algorithm::sha256);
    {
        QFile nolt(noltPath);
        if (!nolt.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the Nolt");
            return;
        }
        // A placeholder of kSize spaces precedes the ciphertext, so the object starts right after
        // the header's size.
        nolt.write(QByteArray(NoltFileHeader::kSize, ' '));
        // Ciphertext chunks are streamed into the Nolt, and the returned size is stored as
        // object.size. The enclosing scope closes the file before extraction reads it.
        object.size =
            CryptoService::encryptFileBlocking(false, plainPath, object.iv, object.key,
                                               [&](const QByteArray &chunk) { nolt.write(chunk); });
    }
    // The plain sample is no longer needed, so deleting it keeps only one full-size copy on disk.
    QFile::remove(plainPath);
    const QString target = dir.filePath(QStringLiteral("out.bin"));
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        qint64 written = 0;
        if (state.range(0) == 0) {
            written = NoltFileExtractor::extractToFileBlocking(noltPath, object, target);
        } else {
            // Without the disk: decryption and verification (1), decryption alone (2).
            NoltObjectReader::Object plain = object;
            // Only the copy loses its digest; `object` stays intact for later iterations and
            // arguments.
            if (state.range(0) == 2)
                plain.expectedSha256.clear();
            NoltFileExtractor::decryptVerifiedBlocking(
                noltPath, plain, [&](const QByteArray &chunk) { written += chunk.size(); });
        }
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        // Decimal GB per second: 1 GiB in 2 s gives 1,073,741,824 / 2 / 1e9 ≈ 0.54.
        state.counters["GB_per_s"] = double(written) / seconds / 1e9;
        state.counters["MiB"] = double(written) / double(kMiB);
    }
}
// The three modes (disk, verify, decrypt only) each run twice.
BENCHMARK(BM_ExtractToFile)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Peak resident memory of this process since the last reset, in MiB (Linux).
double peakResidentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    // Any failure to read the file is reported as -1.
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

void resetPeakResident() {
    // On Linux, writing "5" here resets the peak resident size, so the next reading covers only
    // what follows. If open fails, the reset is silently skipped.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Upload and download of one Nolt file (HALVORA_BENCH_SIZE_MIB, default 1 GiB) through the
// reference server's object store over HTTPS on loopback, streamed from and into files.
void BM_TransferThroughObjectStore(benchmark::State &state) {
    ReferenceServer server;
    const QString error = server.start();
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // The server's certificate path is put into HALVORA_CA_FILE before ApiService is created.
    qputenv("HALVORA_CA_FILE", server.certificate().toLocal8Bit());
    QTemporaryDir dir;
    const qint64 mib = benchSizeMiB();
    const QString path = dir.filePath(QStringLiteral("bench.nolt"));
    if (!writeSample(path, mib)) {
        state.SkipWithError("cannot write the sample");
        return;
    }
    InMemorySessionStorage session;
    ApiService api(session, nullptr);
    api.setServerUrl(server.url());
    CryptoService crypto;
    ChallengeHelper helper(api, crypto);
    const auto demo = server.users().first();
    // A challenge is requested and solved first, and its answer goes into the login request for
    // the server's first user.
    awaitTask(api.login(
        LoginRequest{demo.email, demo.password, awaitTask(helper.requestAndResolveChallenge())}));
    // The organisation id comes from the session after login; it is empty if none was stored.
    const QString orgId = session.value(QStringLiteral("orgId")).value_or(QString());

    RegisterNoltDto record;
    record.orgId = orgId;
    record.noltId = orgId + QStringLiteral(".") + crypto.createId();
    record.name = QStringLiteral("benchmark");
    record.createdBy = demo.email;
    record.owners = QStringList{demo.email};
    record.creationTimestamp = QDateTime::currentDateTimeUtc();
    record.hash = CryptoService::hashFileBlocking(path, Digest::Algorithm::sha256);
    record.hashsha1 = CryptoService::hashFileBlocking(path, Digest::Algorithm::sha1);
    // Registration happens once, before the loop, so each iteration only uploads and downloads.
    awaitTask(api.registerNolt(record));

    for (auto _ : state) {
        // Rates use the sample's nominal size rather than the bytes actually moved.
        const double bytes = double(mib * kMiB);
        resetPeakResident();
        QElapsedTimer clock;
        clock.start();
        awaitTask(
            api.uploadNolt(path, record.noltId, record.hashsha1, awaitTask(api.getUploadLink())));
        // Decimal MB per second: 1 GiB in 4 s gives 1,073,741,824 / 4 / 1e6 ≈ 268.4.
        state.counters["upload_MB_per_s"] = bytes / (double(clock.nsecsElapsed()) / 1e9) / 1e6;
        state.counters["upload_peak_rss_MiB"] = peakResidentMiB();

        const QString target = dir.filePath(QStringLiteral("downloaded.nolt"));
        // Reset again so the download's peak leaves out the upload's.
        resetPeakResident();
        clock.start();
        awaitTask(api.downloadNoltToFile(record.noltId, target));
        state.counters["download_MB_per_s"] = bytes / (double(clock.nsecsElapsed()) / 1e9) / 1e6;
        state.counters["download_peak_rss_MiB"] = peakResidentMiB();
        // Removed so that each iteration downloads to a path that does not exist yet.
        QFile::remove(target);
    }
}
BENCHMARK(BM_TransferThroughObjectStore)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
