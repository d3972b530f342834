// The creation wizard with many files, offscreen, against the reference server (signed in as
// the demo creator).
//
// BM_WizardStepMoves: 10,000 files in the creation state; the wizard moves forward through all
// five steps by its main button and back by the headers, after the half second a user takes
// before the first press. `slowest_move_ms` is the longest move from the press to the end of
// the next paint; `max_stall_ms` the longest event-loop stall (1 ms timer) over all of it and
// `max_stall_cpu_ms` the most CPU time the UI thread spent within one such gap.
//
// BM_WizardCreateToFeedback: on the summary of those 10,000 files, from the press of "Create"
// (the save dialog answering at once) to the moment the feedback request opens, with the
// longest stall while the hand-over runs. The sealing job it starts runs on.
//
// BM_WizardSaveEdit: a Nolt of 1,000 files sealed and registered first, then loaded for
// editing; the figure is the time of "Save" (one request for the details, one per file, the
// people and the licences) over loopback HTTPS.
//
//   build/bench/halvora_ui_bench --benchmark_filter=Wizard
#include "../bench_probes.h"

#include "api/api_service.h"
#include "api/challenge_helper.h"
#include "app_frame.h"
#include "common/await_task.h"
#include "common/reference_server.h"
#include "common/scripted_dialogs.h"
#include "format/crypto_service.h"
#include "jobs/async_processor.h"
#include "models/login_request.h"
#include "providers/create_nolt_provider.h"
#include "screens/create_nolt/create_nolt_content.h"
#include "shell/service_registry.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

// Waits for a step of a round; a step that never ends makes the figures meaningless.
template <typename Condition> void waitFor(Condition condition, int timeoutMs) {
    if (!QTest::qWaitFor(condition, timeoutMs))
        qFatal("a benchmark step did not end within %d ms", timeoutMs);
}

constexpr int kFiles = 10000;
constexpr int kEditFiles = 1000;

ApiService &api() {
    return ServiceRegistry::instance().get<ApiService>();
}
CreateNoltDataProvider &state() {
    return ServiceRegistry::instance().get<CreateNoltDataProvider>();
}

// The server, signed in as the demo creator; started once for all benchmarks.
struct Session {
    ReferenceServer server;
    QTemporaryDir dir;
    QString error;

    Session() {
        error = server.start();
        if (!error.isEmpty())
            return;
        qputenv("HALVORA_CA_FILE", server.certificate().toUtf8());
        api().setServerUrl(server.url());
        QString password;
        for (const auto &user : server.users())
            if (user.email == QLatin1String("avery.admin@demo.halvora.test"))
                password = user.password;
        try {
            ChallengeHelper helper(api(), ServiceRegistry::instance().get<CryptoService>());
            const QString solved = awaitTask(helper.requestAndResolveChallenge());
            awaitTask(api().login(
                LoginRequest{QStringLiteral("avery.admin@demo.halvora.test"), password, solved}));
        } catch (const std::exception &failure) {
            error = QString::fromUtf8(failure.what());
        }
    }

    // `count` small files on disk (made once per count).
    QStringList files(int count) {
        QStringList paths;
        const QString folder = dir.filePath(QStringLiteral("files%1").arg(count));
        const bool made = QDir(folder).exists();
        QDir().mkpath(folder);
        for (int i = 0; i < count; ++i) {
            const QString path = folder + QStringLiteral("/file%1.txt").arg(i);
            if (!made) {
                QFile file(path);
                if (file.open(QIODevice::WriteOnly))
                    file.write(QByteArray("file ") + QByteArray::number(i));
            }
            paths << path;
        }
        return paths;
    }
};

Session &session() {
    static Session *shared = [] {
        // Kept for the whole run, but its server is stopped while the application still exists,
        // so that no server outlives the benchmarks.
        auto *made = new Session;
        qAddPostRoutine([] { session().server.stop(); });
        return made;
    }();
    return *shared;
}

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The wizard in a window of the program's smallest size, filled in, with `count` files.
std::unique_ptr<CreateNoltContent> filledWizard(int count) {
    AppFrame::applyCurrentTheme();
    state().resetForm();
    auto wizard = std::make_unique<CreateNoltContent>();
    wizard->resize(800, 720);
    wizard->show();
    waitFor([] { return !state().requiredLicenses().isEmpty(); }, 10000);
    auto *title = wizard->findChild<QLineEdit *>(QStringLiteral("createNoltTitleTextbox"));
    auto *description =
        wizard->findChild<QLineEdit *>(QStringLiteral("createNoltDescriptionTextbox"));
    QTest::keyClicks(title, QStringLiteral("Bench"));
    QTest::keyClicks(description, QStringLiteral("Many files"));
    awaitTask(state().addPaths(session().files(count)));
    settle();
    // A user's pause before the next press, which the page uses to prepare the steps not shown.
    QTest::qWait(500);
    return wizard;
}

QAbstractButton *button(QWidget *wizard, const QString &name) {
    return wizard->findChild<QAbstractButton *>(name);
}

// Presses a button and waits for the paint that follows; answers the milliseconds.
double timedPress(QWidget *wizard, QAbstractButton *target) {
    QElapsedTimer clock;
    clock.start();
    target->click();
    wizard->repaint();
    settle();
    return clock.nsecsElapsed() / 1e6;
}

void BM_WizardStepMoves(benchmark::State &run) {
    if (!session().error.isEmpty()) {
        run.SkipWithError(session().error.toStdString().c_str());
        return;
    }
    auto wizard = filledWizard(kFiles);
    double slowest = 0;
    double stall = 0;
    double stallCpu = 0;
    for (auto _ : run) {
        StallProbe probe;
        for (int step = 0; step < 4; ++step)
            slowest = std::max(
                slowest, timedPress(wizard.get(), button(wizard.get(), "createNoltNextButton")));
        for (int step = 3; step >= 0; --step)
            slowest = std::max(
                slowest,
                timedPress(wizard.get(),
                           button(wizard.get(), QStringLiteral("stepHeader%1").arg(step))));
        QTest::qWait(20);
        stall = std::max(stall, probe.worstMs());
        stallCpu = std::max(stallCpu, probe.worstCpuMs());
    }
    run.counters["files"] = double(state().files().size());
    run.counters["slowest_move_ms"] = slowest;
    run.counters["max_stall_ms"] = stall;
    run.counters["max_stall_cpu_ms"] = stallCpu;
    wizard.reset();
    state().resetForm();
}

void BM_WizardCreateToFeedback(benchmark::State &run) {
    if (!session().error.isEmpty()) {
        run.SkipWithError(session().error.toStdString().c_str());
        return;
    }
    ScriptedDialogs dialogs;
    double slowest = 0;
    double stall = 0;
    double stallCpu = 0;
    int round = 0;
    for (auto _ : run) {
        run.PauseTiming();
        auto wizard = filledWizard(kFiles);
        for (int step = 0; step < 4; ++step)
            button(wizard.get(), "createNoltNextButton")->click();
        settle();
        dialogs.savePath = session().dir.filePath(QStringLiteral("bench%1.nolt").arg(++round));
        QElapsedTimer clock;
        qint64 reached = -1;
        wizard->feedbackDialog = [&clock, &reached](QWidget *, CreateNoltDataProvider &provider,
                                                    QString) -> QCoro::Task<> {
            reached = clock.nsecsElapsed();
            provider.resetForm();
            return []() -> QCoro::Task<> {
                co_return;
            }();
        };
        run.ResumeTiming();
        StallProbe probe;
        clock.start();
        button(wizard.get(), "createNoltNextButton")->click();
        waitFor([&] { return reached >= 0; }, 10000);
        QTest::qWait(20);
        run.PauseTiming();
        slowest = std::max(slowest, reached / 1e6);
        stall = std::max(stall, probe.worstMs());
        stallCpu = std::max(stallCpu, probe.worstCpuMs());
        wizard.reset();
        // The sealing jobs are left to end before the next round.
        waitFor(
            [] {
                for (const AsyncJob &job : ServiceRegistry::instance().get<AsyncProcessor>().jobs())
                    if (!job.isFinished())
                        return false;
                return true;
            },
            600000);
        run.ResumeTiming();
    }
    run.counters["create_to_feedback_ms"] = slowest;
    run.counters["max_stall_ms"] = stall;
    run.counters["max_stall_cpu_ms"] = stallCpu;
}

void BM_WizardSaveEdit(benchmark::State &run) {
    if (!session().error.isEmpty()) {
        run.SkipWithError(session().error.toStdString().c_str());
        return;
    }
    auto &processor = ServiceRegistry::instance().get<AsyncProcessor>();
    state().resetForm();
    awaitTask(state().addPaths(session().files(kEditFiles)));
    const QString noltId = awaitTask(api().getOrgId()).value_or(QString()) + QStringLiteral(".") +
                           ServiceRegistry::instance().get<CryptoService>().createId();
    SealRequest request;
    request.label = QStringLiteral("NOLT - Create");
    request.noltId = noltId;
    request.noltName = QStringLiteral("Edited");
    request.description = QStringLiteral("Bench");
    request.files = state().files();
    request.outputFile = session().dir.filePath(QStringLiteral("edit.nolt"));
    awaitTask(processor.createNolt(request));
    waitFor([&] { return processor.jobs().last().isFinished(); }, 600000);
    if (processor.jobs().last().state != JobState::completed) {
        const AsyncJob last = processor.jobs().last();
        const std::string reason =
            last.failure ? last.failure->error.toString().toStdString() : std::string("failed");
        run.SkipWithError(reason.c_str());
        return;
    }
    state().resetForm();
    state().setNoltId(noltId);
    awaitTask(state().initialize());
    double last = 0;
    for (auto _ : run) {
        state().setTitle(QStringLiteral("Edited %1").arg(last));
        QElapsedTimer clock;
        clock.start();
        awaitTask(state().updateNolt());
        last = clock.nsecsElapsed() / 1e6;
    }
    run.counters["files"] = double(state().files().size());
    run.counters["save_ms"] = last;
    state().resetForm();
}

} // namespace

BENCHMARK(BM_WizardStepMoves)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WizardCreateToFeedback)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WizardSaveEdit)->Unit(benchmark::kMillisecond)->Iterations(3);
