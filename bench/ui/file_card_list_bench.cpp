// The content step's card list with 10,000 files, offscreen at 800 x 800.
//
//   QT_QPA_PLATFORM=offscreen build/bench/halvora_file_cards_bench
//
// FirstPaint: from building the list to its first painted frame. ScrollThroughAll: the list
// scrolled from top to bottom half a screen at a time, each step laid out and painted; it
// reports the slowest step (the longest stall the user would see; on a busy machine also the
// time other processes held the processor), the steps' cost in CPU time of the user-interface
// thread, and how far the resident memory rose. Every card asks for its thumbnail, which is
// answered at once with a generic picture of its own (64 KiB each), so that dropping far-off
// thumbnails is what bounds memory.
#include "bench_probes.h"
#include "widgets/file_card_list.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

// CPU time of this thread, in ns: what a step cost the user-interface thread itself, apart
// from the time other processes of a busy machine held the processor.
qint64 threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// HALVORA_BENCH_FILES files (default 10,000).
QList<FileModel> tenThousandFiles() {
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("HALVORA_BENCH_FILES", &ok);
    const int count = ok && wanted > 0 ? wanted : 10000;
    QList<FileModel> files;
    files.reserve(count);
    for (int i = 0; i < count; ++i) {
        FileModel file;
        file.name = QStringLiteral("photo-%1.jpg").arg(i);
        file.folderPath = QStringLiteral("/holiday/day-%1").arg(i / 100);
        file.localPath = QStringLiteral("/nowhere/") + file.name;
        file.mimeType = QStringLiteral("image/jpeg");
        file.extension = QStringLiteral(".jpg");
        file.size = 1000 + i * 977;
        file.allowExtraction = true;
        files.append(file);
    }
    return files;
}

struct ContentStep {
    explicit ContentStep(QList<FileModel> &files) {
        list.setOptions({.readOnly = false, .showOwnerOptions = true, .allowDelete = true});
        list.onChanged = [] {
        };
        // Answered after the frame, as the creation state answers.
        list.onGenerateThumbnail = [this, &files](const FileModel &file) {
            for (FileModel &own : files)
                if (own.entryId == file.entryId) {
                    QImage picture(128, 96, QImage::Format_ARGB32);
                    picture.fill(QColor::fromRgb(own.size & 0xffffff));
                    own.thumbnail = picture;
                    own.thumbnailStatus = ThumbnailStatus::generated;
                }
            ++requests;
        };
        list.resize(800, 800);
        list.setFiles(&files);
    }
    FileCardList list;
    int requests = 0;
};

void FirstPaint(benchmark::State &state) {
    QList<FileModel> files = tenThousandFiles();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        ContentStep step(files);
        step.list.show();
        step.list.repaint();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        QApplication::processEvents();
    }
}
BENCHMARK(FirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void ScrollThroughAll(benchmark::State &state) {
    for (auto _ : state) {
        QList<FileModel> files = tenThousandFiles();
        ContentStep step(files);
        step.list.show();
        QApplication::processEvents();
        ResidentPeak peak;
        QScrollBar *bar = step.list.verticalScrollBar();
        qint64 slowest = 0;
        QList<qint64> cpu;
        int steps = 0;
        while (bar->value() < bar->maximum()) {
            QElapsedTimer clock;
            clock.start();
            const qint64 cpuStart = threadCpuNs();
            bar->setValue(bar->value() + bar->pageStep() / 2);
            step.list.viewport()->repaint();
            QApplication::processEvents(); // the thumbnail answers and their announcement
            step.list.refresh();
            slowest = std::max(slowest, clock.nsecsElapsed());
            cpu.append(threadCpuNs() - cpuStart);
            ++steps;
        }
        peak.stop();
        std::sort(cpu.begin(), cpu.end());
        state.counters["median_step_cpu_ms"] = cpu[cpu.size() / 2] / 1e6;
        state.counters["p99_step_cpu_ms"] = cpu[cpu.size() * 99 / 100] / 1e6;
        state.counters["slowest_step_cpu_ms"] = cpu.last() / 1e6;
        state.counters["steps"] = steps;
        state.counters["slowest_step_ms"] = slowest / 1e6;
        state.counters["rss_rise_mib"] = peak.riseMiB();
        state.counters["thumbnail_requests"] = step.requests;
        int kept = 0;
        for (const FileModel &file : files)
            kept += file.hasThumbnail();
        state.counters["thumbnails_kept"] = kept;
    }
}
BENCHMARK(ScrollThroughAll)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
