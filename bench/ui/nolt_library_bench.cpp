// The owned library with 5,000 Nolts and the certificate, offscreen at 800 x 800, against a
// local server that answers the owned list five records a page out of 5,000, one record's
// details and a Nolt's owners.
//
//   build/bench/halvora_ui_bench --benchmark_filter='Library|Certificate'
//
// BM_LibraryFirstCards: from entering the page (building it) to the first painted cards.
// BM_LibraryFiveThousand: one run through the whole list: every page by "Load more" until the
// last (all 1,000 pages), the slowest update an announcement of the holder makes on the way
// (painted), a record reloaded, a filter keystroke and its clearing, the whole list built again,
// the list scrolled end to end half a screen at a time, with the rise of resident memory, and
// the page entered again while its holder still has every record.
// BM_CertificatePreview: from the certificate action of a card to the painted preview, the
// owners request included; `pdf_kib` is the document's size.
#include "api/api_service.h"
#include "api/session_storage.h"
#include "app_frame.h"
#include "bench_probes.h"
#include "common/await_task.h"
#include "common/fake_http_server.h"
#include "documents/nolt_certificate.h"
#include "models/get_nolt_dto.h"
#include "providers/my_nolts_provider.h"
#include "router/app_router.h"
#include "screens/library/nolt_library_view.h"
#include "screens/my_nolts/my_nolts_content.h"
#include "shell/guarded_zone.h"
#include "shell/service_registry.h"
#include "widgets/nolt_card.h"
#include "widgets/nolt_card_list.h"
#include "widgets/pdf_preview_modal.h"
#include "widgets/widget_dialogs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int kNolts = 5000;

GetNoltDto record(int i) {
    GetNoltDto nolt;
    nolt.noltId = QStringLiteral("org1.%1").arg(i, 32, 10, QLatin1Char('0'));
    nolt.name = QStringLiteral("Nolt number %1").arg(i);
    nolt.description = QStringLiteral("The sealed files of case %1, with the notes of the "
                                      "meetings and the signed contracts of the year.")
                           .arg(i);
    nolt.createdBy = QStringLiteral("owner%1@example.org").arg(i % 7);
    nolt.hash = QStringLiteral("%1").arg(i, 64, 16, QLatin1Char('a'));
    nolt.isHosted = i % 2 == 0;
    nolt.creationTimestamp = QDateTime(QDate(2024, 1, 1), QTime(9, 0), Qt::UTC).addSecs(i * 60);
    nolt.objectCount = 1 + i % 9;
    nolt.objectSize = 1000 + qint64(i) * 7919;
    return nolt;
}

// The server side: the records' JSON made once.
class LibraryServer {
public:
    LibraryServer()
        : m_server([this](const FakeHttpServer::Request &request) { return answer(request); }) {
        for (int i = 0; i < kNolts; ++i)
            m_records.append(record(i).toJson());
        if (!m_server.listen())
            qFatal("no local port");
    }
    QString url() const { return m_server.url(); }

private:
    FakeHttpServer::Answer answer(const FakeHttpServer::Request &request) {
        const QUrl url(QString::fromLatin1(request.path));
        const QString path = url.path();
        if (path == QLatin1String("/api/v1/nolts/owned")) {
            const QUrlQuery query(url);
            const int skip = query.queryItemValue(QStringLiteral("skip")).toInt();
            const int limit = query.queryItemValue(QStringLiteral("limit")).toInt();
            QByteArray data;
            int count = 0;
            for (int i = skip; i < std::min(kNolts, skip + limit); ++i, ++count)
                data += (count ? "," : "") + m_records[i];
            return {200, "{\"skip\":" + QByteArray::number(skip) + ",\"limit\":" +
                             QByteArray::number(limit) + ",\"count\":" + QByteArray::number(count) +
                             ",\"total_count\":" + QByteArray::number(kNolts) + ",\"data\":[" +
                             data + "]}"};
        }
        if (path.endsWith(QLatin1String("/owners")))
            return {200, R"({"users":["owner0@example.org","owner1@example.org"]})"};
        if (path.startsWith(QLatin1String("/api/v1/nolts/"))) {
            const int index = path.section(QLatin1Char('.'), -1).toInt();
            return {200, m_records.value(index)};
        }
        return {404, "{}"};
    }

    QList<QByteArray> m_records;
    FakeHttpServer m_server;
};

// The page as the shell shows it, with a fresh session each time.
struct LibraryFixture {
    LibraryServer server;
    QStackedWidget window;
    AppRouter router{&window, {}};
    MyNoltsProvider &provider = ServiceRegistry::instance().get<MyNoltsProvider>();

    LibraryFixture() {
        AppFrame::applyCurrentTheme();
        ServiceRegistry::instance().get<ApiService>().setServerUrl(server.url());
        auto &session = ServiceRegistry::instance().get<SessionStorage>();
        awaitTask(session.save(QStringLiteral("token"), QStringLiteral("bench-token")));
        awaitTask(session.save(QStringLiteral("orgId"), QStringLiteral("org1")));
        window.resize(800, 800);
        window.show();
    }

    static void runUntil(const std::function<bool()> &done, int milliseconds = 60000) {
        QDeadlineTimer deadline(milliseconds);
        while (!done() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            // Outside a running event loop widgets let go with deleteLater() are deleted here,
            // as the program's loop deletes them.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Enters the page and waits for its first cards, painted.
    MyNoltsContent *enter() {
        auto *page = new MyNoltsContent(router, &window);
        window.addWidget(page);
        window.setCurrentWidget(page);
        NoltCardList *list = page->findChild<NoltCardList *>();
        runUntil([&] { return !list->cards().isEmpty() && !provider.isLoading(); });
        page->repaint();
        return page;
    }
};

void BM_LibraryFirstCards(benchmark::State &state) {
    LibraryFixture fixture;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        MyNoltsContent *page = fixture.enter();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["cards"] = page->findChild<NoltCardList *>()->cards().size();
        delete page;
    }
}
BENCHMARK(BM_LibraryFirstCards)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LibraryFiveThousand(benchmark::State &state) {
    LibraryFixture fixture;
    for (auto _ : state) {
        ResidentPeak memory;
        // Every update the holder's announcements make (a page arriving, the loading state),
        // painted: timed from before the page's own handler to after it.
        QElapsedTimer updateClock;
        qint64 updateCpu = 0;
        qint64 slowestUpdate = 0;
        qint64 slowestUpdateCpu = 0;
        int updates = 0;
        MyNoltsContent *page = nullptr;
        const QMetaObject::Connection before =
            QObject::connect(&fixture.provider, &NoltLibraryProvider::changed, [&] {
                updateClock.start();
                updateCpu = threadCpuNs();
            });
        page = fixture.enter();
        NoltCardList *list = page->findChild<NoltCardList *>();
        auto *loadMore = page->findChild<QPushButton *>(QStringLiteral("loadMoreButton"));
        const QMetaObject::Connection after =
            QObject::connect(&fixture.provider, &NoltLibraryProvider::changed, [&] {
                page->repaint();
                slowestUpdate = std::max(slowestUpdate, updateClock.nsecsElapsed());
                slowestUpdateCpu = std::max(slowestUpdateCpu, threadCpuNs() - updateCpu);
                ++updates;
            });

        QElapsedTimer allPages;
        allPages.start();
        const qint64 allPagesCpu = threadCpuNs();
        int pages = 1;
        StallProbe stalls;
        while (fixture.provider.hasMore()) {
            loadMore->click();
            LibraryFixture::runUntil([&] { return !fixture.provider.isLoading(); });
            ++pages;
        }
        QObject::disconnect(before);
        QObject::disconnect(after);
        const double allPagesMs = allPages.nsecsElapsed() / 1e6;
        const double allPagesCpuMs = (threadCpuNs() - allPagesCpu) / 1e6;
        const double loadingStallMs = stalls.worstMs();
        const double loadingStallCpuMs = stalls.worstCpuMs();

        // One record read again, far down the list: the request and the update it announces.
        bool reloaded = false;
        auto reload = [&]() -> QCoro::Task<> {
            co_await fixture.provider.reloadNolt(record(4321).noltId);
            reloaded = true;
        };
        QElapsedTimer reloadClock;
        reloadClock.start();
        auto reloading = reload();
        LibraryFixture::runUntil([&] { return reloaded; });
        page->repaint();
        const double reloadMs = reloadClock.nsecsElapsed() / 1e6;

        // A filter keystroke over the whole list, painted.
        auto *filter = page->findChild<QLineEdit *>(QStringLiteral("libraryFilter"));
        QElapsedTimer keystroke;
        keystroke.start();
        qint64 cpu = threadCpuNs();
        filter->insert(QStringLiteral("9"));
        page->repaint();
        const double keystrokeMs = keystroke.nsecsElapsed() / 1e6;
        const double keystrokeCpuMs = (threadCpuNs() - cpu) / 1e6;
        keystroke.restart();
        cpu = threadCpuNs();
        filter->clear();
        page->repaint();
        const double clearMs = keystroke.nsecsElapsed() / 1e6;
        const double clearCpuMs = (threadCpuNs() - cpu) / 1e6;

        // The whole list built again from the holder (as a change of order does), painted.
        auto *view = page->findChild<NoltLibraryView *>();
        QElapsedTimer fullBuild;
        fullBuild.start();
        view->redraw();
        page->repaint();
        const double fullBuildMs = fullBuild.nsecsElapsed() / 1e6;

        // Scrolling end to end.
        auto *scroll = page->findChild<QScrollArea *>(QStringLiteral("libraryScroll"));
        QScrollBar *bar = scroll->verticalScrollBar();
        qint64 slowestStep = 0;
        qint64 slowestStepCpu = 0;
        int slowestStepAt = 0;
        int steps = 0;
        int stepsOver20 = 0;
        while (bar->value() < bar->maximum()) {
            QElapsedTimer step;
            step.start();
            const qint64 stepCpu = threadCpuNs();
            bar->setValue(bar->value() + bar->pageStep() / 2);
            scroll->viewport()->repaint();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const qint64 spent = step.nsecsElapsed();
            if (spent > slowestStep)
                slowestStepAt = steps;
            slowestStep = std::max(slowestStep, spent);
            slowestStepCpu = std::max(slowestStepCpu, threadCpuNs() - stepCpu);
            stepsOver20 += spent > 20000000;
            ++steps;
        }
        memory.stop();

        // The page entered again while the holder still has all 5,000 (it starts the list again
        // from the first page right after): to its first painted cards.
        QElapsedTimer again;
        again.start();
        auto *second = new MyNoltsContent(fixture.router, &fixture.window);
        fixture.window.addWidget(second);
        fixture.window.setCurrentWidget(second);
        NoltCardList *secondList = second->findChild<NoltCardList *>();
        LibraryFixture::runUntil([&] {
            return !secondList->cards().isEmpty() && !fixture.provider.isLoading() &&
                   fixture.provider.nolts().size() < kNolts;
        });
        second->repaint();
        const double enterAgainMs = again.nsecsElapsed() / 1e6;
        delete second;

        state.counters["pages"] = pages;
        state.counters["records"] = fixture.provider.nolts().size();
        state.counters["all_pages_s"] = allPagesMs / 1000;
        state.counters["all_pages_cpu_s"] = allPagesCpuMs / 1000;
        state.counters["slowest_update_ms"] = slowestUpdate / 1e6;
        state.counters["slowest_update_cpu_ms"] = slowestUpdateCpu / 1e6;
        state.counters["updates"] = updates;
        state.counters["full_build_ms"] = fullBuildMs;
        state.counters["loading_worst_stall_ms"] = loadingStallMs;
        state.counters["loading_worst_stall_cpu_ms"] = loadingStallCpuMs;
        state.counters["reload_ms"] = reloadMs;
        state.counters["filter_keystroke_ms"] = keystrokeMs;
        state.counters["filter_clear_ms"] = clearMs;
        state.counters["filter_keystroke_cpu_ms"] = keystrokeCpuMs;
        state.counters["filter_clear_cpu_ms"] = clearCpuMs;
        state.counters["scroll_steps"] = steps;
        state.counters["scroll_slowest_step_ms"] = slowestStep / 1e6;
        state.counters["scroll_slowest_step_at"] = slowestStepAt;
        state.counters["scroll_slowest_step_cpu_ms"] = slowestStepCpu / 1e6;
        state.counters["scroll_steps_over_20ms"] = stepsOver20;
        state.counters["cards_made"] = list->cards().size();
        state.counters["rss_rise_mib"] = memory.riseMiB();
        state.counters["enter_again_ms"] = enterAgainMs;
        delete page;
    }
}
BENCHMARK(BM_LibraryFiveThousand)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CertificatePreview(benchmark::State &state) {
    LibraryFixture fixture;
    WidgetDialogs dialogs;
    Dialogs::setInstance(&dialogs);
    NavigatorKey::setRoot(&fixture.window);
    MyNoltsContent *page = fixture.enter();
    NoltCardList *list = page->findChild<NoltCardList *>();
    // The cards' actions are drawn once the index and the gate answered; the cards themselves
    // may be made again while the page settles, so the action is looked up for every click.
    LibraryFixture::runUntil([&] {
        return list->context().gate == NoltCardContext::State::Ready &&
               list->context().index == NoltCardContext::State::Ready;
    });
    const auto certificateAction = [&]() -> QToolButton * {
        const QList<NoltCard *> cards = list->cards();
        return cards.isEmpty() ? nullptr
                               : cards.first()->findChild<QToolButton *>(
                                     QStringLiteral("noltCertificateButton"));
    };
    GetNoltDto shown;
    for (auto _ : state) {
        LibraryFixture::runUntil([&] { return certificateAction() != nullptr; });
        QToolButton *action = certificateAction();
        if (!action) {
            state.SkipWithError("no certificate action");
            break;
        }
        shown = list->cards().first()->record();
        QElapsedTimer clock;
        clock.start();
        action->click();
        PdfPreviewModal *preview = nullptr;
        LibraryFixture::runUntil([&] {
            preview = fixture.window.findChild<PdfPreviewModal *>();
            return preview && preview->isVisible();
        });
        if (!preview) {
            state.SkipWithError("no preview");
            break;
        }
        preview->repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        preview->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const QByteArray pdf = NoltCertificate::build(
        shown, {QStringLiteral("owner0@example.org"), QStringLiteral("owner1@example.org")},
        QDateTime::currentDateTime());
    state.counters["pdf_kib"] = pdf.size() / 1024.0;
    delete page;
    NavigatorKey::setRoot(nullptr);
    Dialogs::setInstance(nullptr);
}
BENCHMARK(BM_CertificatePreview)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
