// An opened Nolt of 1,000 contained files on the Open-NOLT screen, in the program's window at
// 800 x 800, against the reference server:
//
//   build/bench/halvora_ui_bench --benchmark_filter=OpenNoltThousandFiles
//
// `cards_after_objects_ms`: from the open state's announcement of the 1,000 files (the objects'
// arrival) to the first painted frame of the cards. Then the list is scrolled from top to bottom
// half a screen at a time, each step laid out and painted with the generic thumbnails that the
// open state makes on the way: `slowest_step_ms` and the median step.
#include "app_frame.h"
#include "bench_probes.h"
#include "open_nolt_support.h"
#include "providers/open_nolt_provider.h"
#include "router/app_router.h"
#include "shell/service_registry.h"
#include "widgets/file_card_list.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFiles = 1000;

// Notes the time of the first paint of a widget after it is armed.
class FirstPaintAfter : public QObject {
public:
    QElapsedTimer *clock = nullptr;
    qint64 paintedNs = -1;
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && clock && clock->isValid() && paintedNs < 0)
            paintedNs = clock->nsecsElapsed();
        return QObject::eventFilter(watched, event);
    }
};

void BM_OpenNoltThousandFiles(benchmark::State &state) {
    ReferenceServer server;
    const QString error = server.start();
    if (!error.isEmpty()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    qputenv("HALVORA_CA_FILE", server.certificate().toLocal8Bit());
    auto &registry = ServiceRegistry::instance();
    ApiService &api = registry.get<ApiService>();
    open_bench::signIn(server, api);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("thousand.nolt"));
    if (open_bench::writeAndRegister(api, path, 1, kFiles).isEmpty()) {
        state.SkipWithError("cannot write the Nolt");
        return;
    }
    OpenNoltProvider &provider = registry.get<OpenNoltProvider>();

    for (auto _ : state) {
        AppFrame frame;
        frame.resize(800, 800);
        frame.show();
        QElapsedTimer arrival;
        QObject::connect(&provider, &OpenNoltProvider::changed, &frame, [&] {
            if (!arrival.isValid() && provider.files().size() == kFiles)
                arrival.start();
        });
        FirstPaintAfter painted;
        painted.clock = &arrival;
        frame.router()->go(QStringLiteral("/open-nolt"), path);
        FileCardList *cards = nullptr;
        QElapsedTimer limit;
        limit.start();
        while (painted.paintedNs < 0 && limit.elapsed() < 60000) {
            QApplication::processEvents(QEventLoop::AllEvents, 1);
            if (!cards &&
                (cards = frame.findChild<FileCardList *>(QStringLiteral("openNoltFiles"))))
                cards->viewport()->installEventFilter(&painted);
        }
        if (painted.paintedNs < 0) {
            state.SkipWithError("the cards were never painted");
            return;
        }
        state.counters["cards_after_objects_ms"] = painted.paintedNs / 1e6;

        QApplication::processEvents();
        QScrollBar *bar = cards->verticalScrollBar();
        QList<qint64> steps;
        QList<qint64> stepsCpu;
        while (bar->value() < bar->maximum()) {
            QElapsedTimer clock;
            clock.start();
            const qint64 cpu = threadCpuNs();
            bar->setValue(bar->value() + bar->pageStep() / 2);
            cards->viewport()->repaint();
            QApplication::processEvents(); // thumbnails made and announced
            steps.append(clock.nsecsElapsed());
            stepsCpu.append(threadCpuNs() - cpu);
        }
        std::sort(steps.begin(), steps.end());
        std::sort(stepsCpu.begin(), stepsCpu.end());
        state.counters["steps"] = double(steps.size());
        state.counters["median_step_ms"] = steps.isEmpty() ? 0 : steps[steps.size() / 2] / 1e6;
        state.counters["slowest_step_ms"] = steps.isEmpty() ? 0 : steps.last() / 1e6;
        state.counters["median_step_cpu_ms"] =
            stepsCpu.isEmpty() ? 0 : stepsCpu[stepsCpu.size() / 2] / 1e6;
        state.counters["slowest_step_cpu_ms"] = stepsCpu.isEmpty() ? 0 : stepsCpu.last() / 1e6;
        frame.router()->go(QStringLiteral("/dashboard"));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OpenNoltThousandFiles)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
