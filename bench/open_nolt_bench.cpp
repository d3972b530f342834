// Opening a big Nolt: the whole opening (header, server checks, the file's SHA-256, the record
// among the recently opened, the list of files) of a file of HALVORA_BENCH_OPEN_MIB (default
// 4096 MiB) in a temporary folder, with the longest event-loop stall and the rise of resident
// memory while it runs; then how long a cancelled check takes to stop.
//
//   build/bench/halvora_bench --benchmark_filter=OpenBigNolt
//
// The file is written just before, so it is read from the page cache when the machine has the
// memory for it (the case of a Nolt just downloaded or copied).
#include "bench_probes.h"
#include "common/memory_preference_store.h"
#include "open_nolt_support.h"
#include "providers/open_nolt_provider.h"
#include "services/in_memory_session_storage.h"
#include "services/local_nolt_index.h"
#include "services/nolt_inspector.h"
#include "services/thumbnail_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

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

// Runs the event loop until `done`.
template <typename Done> void spin(Done done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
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
        QCoro::connect(openAndNote(&provider, &finished, &failure), &provider, [] {});
        spin([&] { return finished; });
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        memory.stop();
        state.counters["open_seconds"] = seconds;
        state.counters["GB_per_s"] = bytes / seconds / 1e9;
        state.counters["max_stall_ms"] = stalls.worstMs();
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
    spin([&] { return provider.checkProgress().value_or(0) > 0.3; });
    QElapsedTimer cancel;
    cancel.start();
    provider.resetForm(true);
    const double uiMs = double(cancel.nsecsElapsed()) / 1e6;
    spin([&] { return stopped; });
    state.counters["cancel_ui_ms"] = uiMs;
    state.counters["cancel_stopped_ms"] = double(cancel.nsecsElapsed()) / 1e6;
    QFile::remove(path);
}
BENCHMARK(BM_OpenBigNolt)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
