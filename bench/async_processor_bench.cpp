// Responsiveness of the user-interface thread while the job processor seals a large Nolt.
//
// A 1 ms timer runs on the event loop while a sealing job of HALVORA_BENCH_SEAL_MIB MiB (default
// 1024) runs through AsyncProcessor; the benchmark reports the longest gap between two ticks
// beyond the timer's own interval (the worst event-loop stall), the sealing time and how many
// change announcements per second the job caused. The registration afterwards is pointed at a
// closed local port, so it fails at once and the job ends; only the sealing phase is measured.
//
//   build/bench/halvora_bench --benchmark_filter='SealingJob|ExtractionJob'
#include "api/api_service.h"
#include "api/in_memory_session_storage.h"
#include "bench_probes.h"
#include "common/fake_http_server.h"
#include "jobs/async_processor.h"
#include "local/local_nolt_index.h"
#include "platform/app_paths.h"
#include "platform/settings_preference_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

qint64 sealSizeBytes() {
    bool ok = false;
    const qint64 mib = qEnvironmentVariableIntValue("HALVORA_BENCH_SEAL_MIB", &ok);
    return (ok && mib > 0 ? mib : 1024) * 1024 * 1024;
}

void writeInput(const QString &path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the input file");
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (int i = 0; i < block.size(); ++i)
        block[i] = char((i * 2654435761u) >> 24);
    for (qint64 written = 0; written < size; written += block.size())
        file.write(block.constData(), std::min<qint64>(block.size(), size - written));
}

// A thread of its own that sleeps 1 ms at a time and records each wake-up that came late. A
// stall of the user-interface thread that this probe saw at the same moment was one of the
// whole machine (a virtual machine's CPUs held by its host, say), not one the job caused.
class WakeProbe {
public:
    WakeProbe()
        : m_thread([this] { run(); }) {}
    ~WakeProbe() {
        m_stop = true;
        m_thread.join();
    }
    // The longest late wake-up of the probe that overlaps [startNs, endNs] of `clock`.
    qint64 overlappingGapNs(qint64 startNs, qint64 endNs) {
        std::lock_guard lock(m_mutex);
        qint64 longest = 0;
        for (const auto &[gapEnd, gap] : m_gaps)
            if (gapEnd >= startNs && gapEnd - gap <= endNs)
                longest = std::max(longest, gap);
        return longest;
    }
    QElapsedTimer clock;

private:
    void run() {
        qint64 last = clock.nsecsElapsed();
        while (!m_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const qint64 now = clock.nsecsElapsed();
            if (now - last > 5000000) {
                std::lock_guard lock(m_mutex);
                m_gaps.emplace_back(now, now - last);
            }
            last = now;
        }
    }
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<std::pair<qint64, qint64>> m_gaps;
    std::thread m_thread;
};

void BM_SealingJobEventLoopStall(benchmark::State &state) {
    QTemporaryDir dir;
    AppPaths::setOverride(AppPaths::Kind::ApplicationSupport, dir.filePath("support"));
    const qint64 size = sealSizeBytes();
    const QString input = dir.filePath("input.bin");
    writeInput(input, size);

    SettingsPreferenceStore store(dir.filePath("settings.ini"));
    InMemorySessionStorage session;
    ApiService api(session, nullptr);
    api.setServerUrl(QStringLiteral("https://127.0.0.1:1"));
    LocalNoltIndex index(api, store);
    AsyncProcessor processor(api, CryptoService(), index);

    for (auto _ : state) {
        FileModel file;
        file.name = QStringLiteral("input.bin");
        file.localPath = input;
        file.size = size;
        const QString output = dir.filePath("out.nolt");

        qint64 maxGapNs = 0;
        qint64 maxGapAtNs = 0;
        qint64 maxOwnGapNs = 0; // beyond what the probe saw at the same time
        WakeProbe probe;
        qint64 gapsOver20ms = 0;
        qint64 announcements = 0;
        QElapsedTimer sealing;
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 gap = sinceTick.nsecsElapsed();
            if (gap > 5000000) {
                const qint64 end = probe.clock.nsecsElapsed();
                const qint64 shared = probe.overlappingGapNs(end - gap, end);
                maxOwnGapNs = std::max(maxOwnGapNs, gap - shared);
            }
            if (gap > maxGapNs) {
                maxGapNs = gap;
                maxGapAtNs = sealing.nsecsElapsed();
            }
            gapsOver20ms += gap > 21000000 ? 1 : 0;
            sinceTick.restart();
        });
        // The loop sleeps between events like the application's own: a polling loop would keep
        // this thread busy, and the scheduler would then rightly rank it below the workers.
        QEventLoop loop;
        bool sealed = false;
        qint64 sealNs = 0;
        const auto connection = QObject::connect(&processor, &AsyncProcessor::changed, [&] {
            ++announcements;
            const auto jobs = processor.jobs();
            // The sealing phase ends when the job leaves its sealing progress (failed
            // registration or completion).
            if (!sealed && !jobs.isEmpty() && jobs.last().isFinished()) {
                sealed = true;
                sealNs = sealing.nsecsElapsed();
                loop.quit();
            }
        });

        // Baseline: the same timer for two seconds with no job, to tell the machine's own
        // scheduling noise (other processes on the same cores) from stalls the job causes.
        probe.clock.start();
        sealing.start();
        sinceTick.start();
        ticker.start();
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
        state.counters["idle_max_stall_ms"] = double(std::max<qint64>(0, maxGapNs - 1000000)) / 1e6;
        state.counters["idle_stalls_over_20ms"] = double(gapsOver20ms);
        maxGapNs = 0;
        maxOwnGapNs = 0;
        gapsOver20ms = 0;
        sealing.start();
        sinceTick.start();
        SealRequest request;
        request.label = QStringLiteral("NOLT - Create");
        request.noltId = QStringLiteral("org.bench");
        request.noltName = QStringLiteral("Bench");
        request.files = {file};
        request.outputFile = output;
        processor.createNolt(request);
        if (!sealed)
            loop.exec();
        ticker.stop();
        QObject::disconnect(connection);

        state.counters["max_stall_ms"] = double(std::max<qint64>(0, maxGapNs - 1000000)) / 1e6;
        state.counters["max_stall_at_s"] = double(maxGapAtNs) / 1e9;
        state.counters["max_stall_not_machine_wide_ms"] =
            double(std::max<qint64>(0, maxOwnGapNs - 1000000)) / 1e6;
        state.counters["stalls_over_20ms"] = double(gapsOver20ms);
        state.counters["seal_s"] = double(sealNs) / 1e9;
        state.counters["MB_per_s"] = double(size) / 1e6 / (double(sealNs) / 1e9);
        state.counters["announcements_per_s"] = double(announcements) / (double(sealNs) / 1e9);
        processor.dismissAll();
        QFile::remove(output);
    }
    AppPaths::clearOverrides();
}
BENCHMARK(BM_SealingJobEventLoopStall)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

// The same for an extraction job: a Nolt of HALVORA_BENCH_SEAL_MIB MiB is sealed first (its
// registration, with the object's key, goes to a small local server that keeps it and then
// answers the key request), then the job processor extracts its file to disk while the 1 ms
// timer runs. `max_stall_ms` is the longest gap between ticks beyond the interval.
void BM_ExtractionJobEventLoopStall(benchmark::State &state) {
    QTemporaryDir dir;
    AppPaths::setOverride(AppPaths::Kind::ApplicationSupport, dir.filePath("support"));
    const qint64 size = sealSizeBytes();
    const QString input = dir.filePath("input.bin");
    writeInput(input, size);

    QJsonObject registered;
    FakeHttpServer server([&registered](const FakeHttpServer::Request &request) {
        FakeHttpServer::Answer answer;
        answer.body = "{}";
        if (request.path == "/api/v1/nolts/register") {
            registered = QJsonDocument::fromJson(request.body)
                             .object()
                             .value(QStringLiteral("objects"))
                             .toArray()
                             .first()
                             .toObject();
        } else if (request.path.endsWith("/key")) {
            QJsonObject key{{QStringLiteral("encryption_type"), QStringLiteral("AES256")},
                            {QStringLiteral("encryption_parameters"),
                             registered.value(QStringLiteral("encryption_parameters"))}};
            answer.body = QJsonDocument(key).toJson(QJsonDocument::Compact);
        }
        return answer;
    });
    if (!server.listen())
        qFatal("cannot listen");
    SettingsPreferenceStore store(dir.filePath("settings.ini"));
    InMemorySessionStorage session;
    ApiService api(session, nullptr);
    api.setServerUrl(server.url());
    LocalNoltIndex index(api, store);
    AsyncProcessor processor(api, CryptoService(), index);

    FileModel file;
    file.name = QStringLiteral("input.bin");
    file.localPath = input;
    file.size = size;
    const QString nolt = dir.filePath("out.nolt");
    QEventLoop loop;
    const auto whenFinished = QObject::connect(&processor, &AsyncProcessor::changed, [&] {
        const auto jobs = processor.jobs();
        if (!jobs.isEmpty() && jobs.last().isFinished())
            loop.quit();
    });
    SealRequest request;
    request.label = QStringLiteral("NOLT - Create");
    request.noltId = QStringLiteral("org.bench");
    request.noltName = QStringLiteral("Bench");
    request.files = {file};
    request.outputFile = nolt;
    processor.createNolt(request);
    loop.exec();
    processor.dismissAll();
    QFile::remove(input);

    FileModel contained;
    contained.name = QStringLiteral("extracted.bin");
    contained.objectId = registered.value(QStringLiteral("object_id")).toString();
    contained.offset = registered.value(QStringLiteral("offset")).toInteger();
    contained.size = registered.value(QStringLiteral("length")).toInteger();
    contained.hash = registered.value(QStringLiteral("hash")).toString();
    contained.compressed = false;
    for (auto _ : state) {
        const QString target = dir.filePath("extracted.bin");
        QElapsedTimer clock;
        clock.start();
        StallProbe probe;
        processor.extractFileFromNolt(QStringLiteral("NOLT - Download"),
                                      QStringLiteral("org.bench"), nolt, contained, target);
        loop.exec();
        const qint64 ns = clock.nsecsElapsed();
        const auto jobs = processor.jobs();
        state.counters["failed"] = jobs.last().state == JobState::failed ? 1 : 0;
        state.counters["max_stall_ms"] = probe.worstMs();
        state.counters["max_stall_cpu_ms"] = probe.cpuInWorstMs();
        state.counters["extract_s"] = double(ns) / 1e9;
        state.counters["MB_per_s"] = double(size) / 1e6 / (double(ns) / 1e9);
        processor.dismissAll();
        QFile::remove(target);
    }
    QObject::disconnect(whenFinished);
    AppPaths::clearOverrides();
}
BENCHMARK(BM_ExtractionJobEventLoopStall)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
