// Figures of the activity map on screen: the paint time while panning with 10,000 markers in
// view, and the event loop while 50,000 events are read page by page from the reference server
// and the map is built from them.
#include "../bench_events.h"
#include "../bench_probes.h"
#include "api/api_service.h"
#include "api/challenge_helper.h"
#include "common/await_task.h"
#include "common/reference_server.h"
#include "format/crypto_service.h"
#include "models/register_nolt_dto.h"
#include "reports/map_screen_state.h"
#include "screens/reports/map_screen.h"
#include "screens/reports/nolt_reports.h"
#include "shell/app_services.h"
#include "shell/service_registry.h"
#include "widgets/map/slippy_map_view.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <random>
#include <vector>

namespace {

using testing_support::awaitTask;

// Runs the event loop until `done` or the time is up. The loop sleeps while it has nothing to do,
// as the program's own does, so the thread's CPU time is the work of its events.
template <typename Done> bool runUntil(Done done, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    QTimer wake;
    wake.start(5);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done();
}

void runFor(int milliseconds) {
    runUntil([] { return false; }, milliseconds);
}

// CPU time of this thread, in milliseconds: the paint's own cost, whatever else the machine runs.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

// `count` events spread over the part of the world a 1000 x 800 view shows at zoom 3.
QList<EventModel> eventsInView(int count) {
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> unit(0, 1);
    QList<EventModel> events;
    events.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double latitude = unit(random) * 100 - 50;
        events.append(benchEvent(i, latitude, unit(random) * 160 - 80, 500));
    }
    return events;
}

// Panning by the arrow keys (100 px a step, back and forth) with 10,000 markers in view, the
// offline basemap below them; each step's paint is timed.
void BM_MapPaintWhilePanning(benchmark::State &state) {
    MapScreen screen(eventsInView(10000), {}, nullptr);
    screen.resize(1000, 800);
    screen.show();
    runFor(MapScreen::kFirstFilteringMilliseconds + 100);
    screen.state().setCamera(0, 0, 3);
    screen.mapView()->cameraChanged();
    runFor(SlippyMapView::kEntranceMilliseconds + 200);
    SlippyMapView *view = screen.mapView();
    std::vector<double> paints;
    std::vector<double> cpu;
    int step = 0;
    for (auto _ : state) {
        const Qt::Key key = (step++ / 4) % 2 ? Qt::Key_Left : Qt::Key_Right;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &press);
        QElapsedTimer clock;
        const double cpuStart = threadCpuMs();
        clock.start();
        view->repaint();
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        cpu.push_back(threadCpuMs() - cpuStart);
        paints.push_back(seconds * 1000);
        state.SetIterationTime(seconds);
    }
    state.counters["p50_ms"] = percentile(paints, 0.50);
    state.counters["p95_ms"] = percentile(paints, 0.95);
    state.counters["max_ms"] = percentile(paints, 1.0);
    state.counters["cpu_p50_ms"] = percentile(cpu, 0.50);
    state.counters["cpu_p95_ms"] = percentile(cpu, 0.95);
    state.counters["events_shown"] = double(screen.state().shownEvents().size());
    state.counters["clusters"] = double(view->currentClusters().clusters.size());
}
BENCHMARK(BM_MapPaintWhilePanning)->Iterations(400)->UseManualTime()->Unit(benchmark::kMillisecond);

// A Nolt of the signed-in user's with `count` events more than its registration's.
QString noltWithEvents(ApiService &api, int count) {
    const QString orgId = awaitTask(api.getOrgId()).value_or(QString());
    const QString userId = awaitTask(api.getUserId()).value_or(QString());
    RegisterNoltDto record;
    record.orgId = orgId;
    record.noltId = orgId + QLatin1Char('.') + CryptoService().createId();
    record.name = QStringLiteral("Benchmark");
    record.hash = QString(64, QLatin1Char('a'));
    record.hashsha1 = QString(40, QLatin1Char('b'));
    record.createdBy = userId;
    record.owners = {userId};
    record.creationTimestamp = QDateTime::currentDateTimeUtc();
    awaitTask(api.registerNolt(record));
    const QJsonObject body{{QStringLiteral("nolt_id"), record.noltId},
                           {QStringLiteral("generate"),
                            QJsonObject{{QStringLiteral("count"), count},
                                        {QStringLiteral("spread"), QStringLiteral("cities")}}}};
    awaitTask(api._sendRequest(QStringLiteral("POST"),
                               QUrl(api.baseUrl() + QStringLiteral("/__events")),
                               QJsonDocument(body).toJson(QJsonDocument::Compact)));
    return record.noltId;
}

// The report page reading 50,000 events from the reference server on loopback, 50 a page, then
// building the map. A 1 ms timer watches the event loop: its longest gap while pages arrive,
// and while the map is built and first filtered.
void BM_ReportPagingStall(benchmark::State &state) {
    ReferenceServer server;
    const QString failure = server.start();
    if (!failure.isEmpty()) {
        state.SkipWithError(failure.toUtf8().constData());
        return;
    }
    qputenv("HALVORA_CA_FILE", server.certificate().toUtf8());
    auto &registry = ServiceRegistry::instance();
    registry.clear();
    registerAppServices(registry, QString());
    ApiService &api = registry.get<ApiService>();
    api.setServerUrl(server.url());
    ReferenceServer::DemoUser admin;
    for (const ReferenceServer::DemoUser &user : server.users())
        if (user.permissions.contains(QStringLiteral("create_nolt")))
            admin = user;
    ChallengeHelper helper(api, registry.get<CryptoService>());
    const QString solved = awaitTask(helper.requestAndResolveChallenge());
    awaitTask(api.login(LoginRequest{admin.email, admin.password, solved}));
    const int count = 50000;
    const QString noltId = noltWithEvents(api, count);

    // The window is on screen before the page comes, as in the program.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    window.resize(1000, 800);
    window.show();
    runFor(200);
    for (auto _ : state) {
        auto page = std::make_unique<NoltReports>(noltId, api, &window);
        layout->addWidget(page.get());
        page->show();
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        double lastCpu = threadCpuMs();
        double pagingWorst = 0;
        double buildWorst = 0;
        // The same gaps counted in this thread's CPU time: the loop's own work, without the
        // time the machine gave to other processes.
        double pagingWorstCpu = 0;
        double buildWorstCpu = 0;
        double pagingSeconds = 0;
        QTimer watcher;
        watcher.setTimerType(Qt::PreciseTimer);
        watcher.setInterval(1);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            const double gap = double(now - last) / 1e6;
            const double cpuNow = threadCpuMs();
            const double cpuGap = cpuNow - lastCpu;
            last = now;
            lastCpu = cpuNow;
            if (!page->mapScreen()) {
                pagingWorst = std::max(pagingWorst, gap);
                pagingWorstCpu = std::max(pagingWorstCpu, cpuGap);
                pagingSeconds = double(now) / 1e9;
            } else {
                buildWorst = std::max(buildWorst, gap);
                buildWorstCpu = std::max(buildWorstCpu, cpuGap);
            }
        });
        watcher.start();
        const bool loaded = runUntil(
            [&] {
                return page->mapScreen() && !page->mapScreen()->state().shownEvents().isEmpty();
            },
            600000);
        runFor(SlippyMapView::kEntranceMilliseconds + 100);
        watcher.stop();
        if (!loaded) {
            state.SkipWithError("the map did not appear");
            break;
        }
        state.counters["events"] = double(page->eventsLoaded());
        state.counters["paging_s"] = pagingSeconds;
        state.counters["paging_worst_stall_ms"] = pagingWorst;
        state.counters["map_build_worst_stall_ms"] = buildWorst;
        state.counters["paging_worst_stall_cpu_ms"] = pagingWorstCpu;
        state.counters["map_build_worst_stall_cpu_ms"] = buildWorstCpu;
    }
    registry.clear();
    registerAppServices(registry, QString());
    qunsetenv("HALVORA_CA_FILE");
}
BENCHMARK(BM_ReportPagingStall)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
