// The jobs page with many jobs, offscreen, in the program's theme.
//
// BM_JobsDialogOpen: the header's jobs dialog opened over 1,000 jobs of the real job processor
// (failed uploads, each with a reason and "Dismiss": the tallest tiles), from building the page
// to the end of its first paint.
//
// BM_JobsProgressUpdates: 1,000 jobs listed in the shown dialog while 10 of them report progress
// 30 times a second each, every report announced on its own as the processor does (300
// announcements a second), for 3 seconds of the event loop. `ui_thread_cpu_percent` is the
// user-interface thread's CPU time over the wall time (painting included), the reporting timer's
// own work included; `harness_cpu_percent` is that of the same 3 seconds of reports that are
// made but not announced to the page; `page_cpu_percent` is the difference, the page's share.
// `rows_per_repaint` is the repainted area of the list per paint in tile areas (1 when one
// whole tile is drawn).
//
//   build/bench/halvora_ui_bench --benchmark_filter=Jobs
#include "app_frame.h"
#include "jobs/async_processor.h"
#include "screens/jobs/async_jobs_page.h"
#include "screens/jobs/job_tile.h"
#include "shell/service_registry.h"
#include "widgets/dialogs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

constexpr int kJobs = 1000;

qint64 threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The window the dialog opens over, as large as the program's smallest.
QWidget &hostWindow() {
    static QWidget *host = [] {
        AppFrame::applyCurrentTheme();
        auto *window = new QWidget;
        window->resize(1000, 800);
        window->show();
        return window;
    }();
    return *host;
}

// Fills the real processor with `count` failed jobs (uploads of a file that is not there).
void fillProcessor(int count) {
    auto &processor = ServiceRegistry::instance().get<AsyncProcessor>();
    if (processor.jobs().size() >= count)
        return;
    for (int i = int(processor.jobs().size()); i < count; ++i) {
        const QString name = QStringLiteral("Upload NOLT - Quarterly report %1").arg(i);
        processor.uploadNolt(QStringLiteral("Upload NOLT"), QStringLiteral("org.%1").arg(i), name,
                             QStringLiteral("/nonexistent/%1.nolt").arg(i), QStringLiteral("00"));
    }
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        const auto jobs = processor.jobs();
        if (std::all_of(jobs.begin(), jobs.end(),
                        [](const AsyncJob &job) { return job.isFinished(); }))
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

HalvoraDialog *openDialog(AsyncJobsPage *page) {
    auto *dialog =
        new HalvoraDialog(&hostWindow(), QStringLiteral("Tasks in progress"), page, false);
    dialog->show();
    dialog->repaint();
    return dialog;
}

void BM_JobsDialogOpen(benchmark::State &state) {
    hostWindow();
    fillProcessor(kJobs);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto *page = new AsyncJobsPage;
        HalvoraDialog *dialog = openDialog(page);
        QCoreApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["rows"] = page->rowCount();
        delete dialog;
    }
}
BENCHMARK(BM_JobsDialogOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Counts what the list's viewport repaints.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (const QRect &rect : static_cast<QPaintEvent *>(event)->region()) {
                paintedArea += qint64(rect.width()) * rect.height();
            }
        }
        return QObject::eventFilter(watched, event);
    }
    qint64 paints = 0;
    qint64 paintedArea = 0;
};

struct ReportRun {
    double cpuPercent = 0;
    double updatesPerSecond = 0;
    double seconds = 0;
};

// Runs the event loop for 3 seconds while the first 10 jobs report progress about 30 times a
// second each; each report is announced to `page` unless it is null.
ReportRun runReports(QList<AsyncJob> &jobs, AsyncJobsPage *page) {
    int updates = 0;
    QTimer reports;
    reports.setTimerType(Qt::PreciseTimer);
    reports.setInterval(3); // about 10 jobs x 30 reports a second
    QObject::connect(&reports, &QTimer::timeout, [&] {
        AsyncJob &job = jobs[updates % 10];
        job.progress = std::fmod(job.progress + 0.001, 1.0);
        if (page) {
            page->applyJobs(jobs);
        }
        ++updates;
    });
    QEventLoop loop;
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    QElapsedTimer wall;
    wall.start();
    const qint64 cpuStart = threadCpuNs();
    reports.start();
    loop.exec();
    reports.stop();
    const double cpu = double(threadCpuNs() - cpuStart);
    const double elapsed = double(wall.nsecsElapsed());
    return {100.0 * cpu / elapsed, updates / (elapsed / 1e9), elapsed / 1e9};
}

void BM_JobsProgressUpdates(benchmark::State &state) {
    hostWindow();
    QList<AsyncJob> jobs;
    for (int i = 0; i < kJobs; ++i) {
        AsyncJob job;
        job.id = quint64(i + 1);
        job.name = QStringLiteral("NOLT Download - Quarterly report %1").arg(i);
        job.state = i < 10 ? JobState::inProgress : JobState::completed;
        job.progress = i < 10 ? 0.0 : 1.0;
        job.seen = true;
        jobs << job;
    }
    for (auto _ : state) {
        auto *page = new AsyncJobsPage;
        page->applyJobs(jobs);
        HalvoraDialog *dialog = openDialog(page);
        QCoreApplication::processEvents();

        const ReportRun harness = runReports(jobs, nullptr);
        PaintCounter counter;
        page->list()->viewport()->installEventFilter(&counter);
        const ReportRun shown = runReports(jobs, page);
        page->list()->viewport()->removeEventFilter(&counter);

        state.SetIterationTime(shown.seconds);
        const int tileHeight = JobTile(jobs.first()).height(page->list()->font());
        const double tileArea = double(tileHeight) * page->list()->viewport()->width();
        state.counters["ui_thread_cpu_percent"] = shown.cpuPercent;
        state.counters["harness_cpu_percent"] = harness.cpuPercent;
        state.counters["page_cpu_percent"] = shown.cpuPercent - harness.cpuPercent;
        state.counters["updates_per_s"] = shown.updatesPerSecond;
        state.counters["paints"] = double(counter.paints);
        state.counters["rows_per_repaint"] =
            counter.paints ? double(counter.paintedArea) / counter.paints / tileArea : 0.0;
        delete dialog;
    }
}
BENCHMARK(BM_JobsProgressUpdates)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
