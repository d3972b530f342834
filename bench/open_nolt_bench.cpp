// Opening a big Nolt: the whole opening (header, server checks, the file's SHA-256, the record
// among the recently opened, the list of files) of a file of HALVORA_BENCH_OPEN_MIB (default
// 4096 MiB) in a temporary folder, with the longest event-loop stall and the rise of resident
// memory while it runs; then how long a cancelled check takes to stop. Side by side, in the same
// run and on the same file, the limits below the opening: a plain read of the file, the digest of
// the file on this thread with no event loop, and the digest of bytes already in memory (what
// `openssl speed -evp sha256 -bytes 1048576` measures). Each has its wall time and CPU time, so a
// loaded machine shows as the gap between the two.
//
//   build/bench/halvora_bench --benchmark_filter=OpenBigNolt
//
// The file is written just before, so it is read from the page cache when the machine has the
// memory for it (the case of a Nolt just downloaded or copied).
#include "api/in_memory_session_storage.h"
#include "bench_probes.h"
#include "common/memory_preference_store.h"
#include "documents/thumbnail_service.h"
#include "format/digest.h"
#include "format/file_digest.h"
#include "format/nolt_inspector.h"
#include "local/local_nolt_index.h"
#include "open_nolt_support.h"
#include "providers/open_nolt_provider.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

qint64 openSizeMiB() {
    bool ok = false;
    const qint64 size = qEnvironmentVariableIntValue("HALVORA_BENCH_OPEN_MIB", &ok);
    return ok && size > 0 ? size : 4096;
}

// Opens the provider's path; notes the end and any error.
QCoro::Task<> openAndNote(OpenNoltProvider *provider, bool *done, QString *error) {
    try {
        co_await provider->loadNoltFile();
    } catch (const std::exception &e) {
        *error = QString::fromUtf8(e.what());
    }
    *done = true;
}

// Runs the event loop until `done`, sleeping between events like the program's own loop does
// instead of spinning on a processor; a 1 ms timer wakes it to look at `done`, which may change
// without any event (the digest's progress).
template <typename Done> void spin(Done done) {
    QTimer wake;
    wake.start(1);
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Wall and CPU time of `work` on this thread, in seconds.
template <typename Work> std::pair<double, double> timed(Work work) {
    QElapsedTimer clock;
    clock.start();
    const qint64 cpu = threadCpuNs();
    work();
    return {double(clock.nsecsElapsed()) / 1e9, double(threadCpuNs() - cpu) / 1e9};
}

// The limits below the opening, on the same file.
void measureLimits(benchmark::State &state, const QString &path, double bytes) {
    constexpr qint64 kBlock = 1 << 20;
    QByteArray block(kBlock, Qt::Uninitialized);
    const auto read = timed([&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return;
        while (file.read(block.data(), kBlock) > 0) {
        }
    });
    state.counters["read_GB_per_s"] = bytes / read.first / 1e9;
    state.counters["read_cpu_s"] = read.second;

    const auto file = timed([&] { FileDigest::hashBlocking(path, Digest::Algorithm::sha256); });
    state.counters["digest_file_GB_per_s"] = bytes / file.first / 1e9;
    state.counters["digest_file_cpu_s"] = file.second;

    const auto memory = timed([&] {
        Digest digest(Digest::Algorithm::sha256);
        for (qint64 done = 0; done < qint64(bytes); done += kBlock)
            digest.update(block);
        benchmark::DoNotOptimize(digest.result());
    });
    state.counters["evp_memory_GB_per_s"] = bytes / memory.first / 1e9;
    state.counters["evp_memory_cpu_s"] = memory.second;
}

void BM_OpenBigNolt(benchmark::State &state) {
    ReferenceServer server;
    const QString error = server.start();
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    qputenv("HALVORA_CA_FILE", server.certificate().toLocal8Bit());
    InMemorySessionStorage session;
    ApiService api(session, nullptr);
    open_bench::signIn(server, api);
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/halvora-open-bench-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("big.nolt"));
    const qint64 mib = openSizeMiB();
    if (open_bench::writeAndRegister(api, path, mib, 1).isEmpty()) {
        state.SkipWithError("cannot write the Nolt (free space?)");
        return;
    }
    const double bytes = double(QFileInfo(path).size());

    MemoryPreferenceStore preferences;
    LocalNoltIndex index(api, preferences);
    CryptoService crypto;
    NoltInspector inspector;
    ThumbnailService thumbnails;
    OpenNoltProvider provider(api, crypto, inspector, index, thumbnails);

    for (auto _ : state) {
        provider.resetForm(false);
        provider.setNoltFilePath(path);
        bool finished = false;
        QString failure;
        ResidentPeak memory;
        StallProbe stalls;
        QElapsedTimer clock;
        clock.start();
        const qint64 uiCpu = threadCpuNs();
        const qint64 allCpu = processCpuNs();
        QCoro::connect(openAndNote(&provider, &finished, &failure), &provider, [] {});
        spin([&] { return finished; });
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        memory.stop();
        state.counters["open_seconds"] = seconds;
        state.counters["open_cpu_s"] = double(processCpuNs() - allCpu) / 1e9;
        state.counters["ui_cpu_s"] = double(threadCpuNs() - uiCpu) / 1e9;
        state.counters["GB_per_s"] = bytes / seconds / 1e9;
        state.counters["max_stall_ms"] = stalls.worstMs();
        state.counters["stall_ui_cpu_ms"] = stalls.cpuInWorstMs();
        state.counters["rss_rise_MiB"] = memory.riseMiB();
        state.counters["step"] = provider.currentStep();
        state.counters["files"] = double(provider.files().size());
        if (!failure.isEmpty()) {
            state.SkipWithError(failure.toStdString().c_str());
            return;
        }
    }

    // Cancel at about a third of the check; the time until the digest has stopped.
    provider.resetForm(false);
    provider.setNoltFilePath(path);
    bool stopped = false;
    QString cancelFailure;
    QCoro::connect(openAndNote(&provider, &stopped, &cancelFailure), &provider, [] {});
    // (A check that ends before a third is not cancelled: the figures then say so.)
    spin([&] { return stopped || provider.checkProgress().value_or(0) > 0.3; });
    QElapsedTimer cancel;
    cancel.start();
    provider.resetForm(true);
    const double uiMs = double(cancel.nsecsElapsed()) / 1e6;
    spin([&] { return stopped; });
    state.counters["cancel_ui_ms"] = uiMs;
    state.counters["cancel_stopped_ms"] = double(cancel.nsecsElapsed()) / 1e6;

    measureLimits(state, path, bytes);
    QFile::remove(path);
}
BENCHMARK(BM_OpenBigNolt)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
