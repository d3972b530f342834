// The creation state's heavy paths: adding a folder of 10,000 files of which 1,000 share one
// name, and the thumbnails of 50-megapixel photos.
//
//   build/bench/halvora_bench --benchmark_filter='AddTenThousand|Thumbnail50'
//
// AddTenThousandFiles: wall time from addPaths() to the records being in the list (the folder
// listed once before, so the file system's cache is warm) and the longest stall of the event
// loop meanwhile. Thumbnail50Mpx*: the time to make one thumbnail of a 50-megapixel picture on
// the service's pool and how far the resident memory rose. The pictures are made once into
// HALVORA_BENCH_DIR (default: a temporary folder) and reused.
#include "api/api_service.h"
#include "api/in_memory_session_storage.h"
#include "bench_probes.h"
#include "common/memory_preference_store.h"
#include "diagnostics/feedback_factory.h"
#include "documents/thumbnail_service.h"
#include "providers/create_nolt_provider.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QTemporaryDir>

#include <QCoroTask>

#include <benchmark/benchmark.h>

namespace {

QString benchDir() {
    static QTemporaryDir temporary;
    const QString configured = qEnvironmentVariable("HALVORA_BENCH_DIR");
    const QString dir = configured.isEmpty() ? temporary.path() : configured;
    QDir().mkpath(dir);
    return dir;
}

void touch(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write("x");
}

// 10,000 files: 1,000 "same.txt" in folders of their own, 9,000 others.
QString tenThousandFiles() {
    const QString root = benchDir() + QStringLiteral("/ten-thousand");
    if (!QFileInfo::exists(root + QStringLiteral("/done"))) {
        for (int i = 0; i < 1000; ++i) {
            const QString folder = root + QStringLiteral("/same/%1").arg(i);
            QDir().mkpath(folder);
            touch(folder + QStringLiteral("/same.txt"));
        }
        for (int i = 0; i < 9000; ++i) {
            const QString folder = root + QStringLiteral("/many/%1").arg(i / 100);
            QDir().mkpath(folder);
            touch(folder + QStringLiteral("/file-%1.txt").arg(i));
        }
        touch(root + QStringLiteral("/done"));
    }
    return root;
}

void warmCache(const QString &root) {
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        it.next();
}

struct Creation {
    InMemorySessionStorage session;
    MemoryPreferenceStore store;
    ApiService api{session, &store};
    FeedbackFactory feedback{api};
    ThumbnailService thumbnails;
    CreateNoltDataProvider provider{api, feedback, thumbnails};
};

void AddTenThousandFiles(benchmark::State &state) {
    const QString root = tenThousandFiles();
    warmCache(root);
    double worstStall = 0;
    double worstStallCpu = 0;
    qsizetype added = 0;
    for (auto _ : state) {
        Creation creation;
        const StallProbe probe;
        const QStringList paths{root};
        QCoro::Task<> task = creation.provider.addPaths(paths);
        while (creation.provider.isLoading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        worstStall = std::max(worstStall, probe.worstMs());
        worstStallCpu = std::max(worstStallCpu, probe.worstCpuMs());
        added = creation.provider.files().size();
    }
    state.counters["files"] = double(added);
    state.counters["worst_stall_ms"] = worstStall;
    state.counters["worst_stall_cpu_ms"] = worstStallCpu;
}
BENCHMARK(AddTenThousandFiles)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A 50-megapixel photo-like picture: smooth colour with fine noise.
QString fiftyMegapixels(const char *format) {
    const QString path = benchDir() + QStringLiteral("/fifty.") + QString::fromLatin1(format);
    if (!QFileInfo::exists(path)) {
        QImage image(8660, 5774, QImage::Format_RGB32);
        quint32 seed = 12345;
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int noise = int(seed >> 29);
                line[x] = qRgb((x * 255 / image.width() + noise) & 0xff,
                               (y * 255 / image.height() + noise) & 0xff, (x + y + noise) & 0xff);
            }
        }
        if (!image.save(path, format, 90))
            qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

void thumbnailOf(benchmark::State &state, const char *format, const char *mimeType) {
    FileModel file;
    file.localPath = fiftyMegapixels(format);
    file.name = QFileInfo(file.localPath).fileName();
    file.mimeType = QString::fromLatin1(mimeType);
    ThumbnailService service;
    double rise = 0;
    QSize size;
    for (auto _ : state) {
        ResidentPeak peak;
        const StallProbe probe;
        bool done = false;
        QImage image;
        auto task = service.generateImageThumbnail(file).then([&](QImage made) {
            image = made;
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        peak.stop();
        rise = std::max(rise, peak.riseMiB());
        size = image.size();
        state.counters["worst_stall_ms"] = probe.worstMs();
        state.counters["worst_stall_cpu_ms"] = probe.worstCpuMs();
    }
    state.counters["rss_rise_mib"] = rise;
    state.counters["width"] = size.width();
    state.counters["height"] = size.height();
}

void Thumbnail50MpxJpeg(benchmark::State &state) {
    thumbnailOf(state, "jpg", "image/jpeg");
}
void Thumbnail50MpxPng(benchmark::State &state) {
    thumbnailOf(state, "png", "image/png");
}
BENCHMARK(Thumbnail50MpxJpeg)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(Thumbnail50MpxPng)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
