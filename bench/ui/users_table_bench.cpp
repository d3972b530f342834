// The users page with 5,000 members, offscreen, in the program's theme.
//
// BM_UsersPageAppears: from opening the page to the end of the first paint of a full table,
// against a local server that answers the list of 5,000 members (the request on the loopback,
// decoding the answer, filling the table and drawing it).
//
// BM_UsersTableScroll: one frame of scrolling: the table moved by three rows and repainted.
//
//   build/bench/halvora_ui_bench --benchmark_filter=Users
#include "api/api_service.h"
#include "api/session_storage.h"
#include "app_frame.h"
#include "common/await_task.h"
#include "common/fake_http_server.h"
#include "screens/users/users_page.h"
#include "shell/service_registry.h"
#include "widgets/users_table.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

constexpr int kUsers = 5000;

QByteArray membersJson() {
    QByteArray json = "[";
    for (int i = 0; i < kUsers; ++i) {
        if (i > 0)
            json += ',';
        json += QStringLiteral(R"({"user_id":"member%1@example.org","first_name":"%2",)"
                               R"("last_name":"Member %1","is_registered":%3,"is_invited":%4,)"
                               R"("permissions":["create_nolt"]})")
                    .arg(i)
                    .arg(i % 3 == 0 ? QString() : QStringLiteral("First"))
                    .arg(i % 2 == 0 ? QStringLiteral("true") : QStringLiteral("false"))
                    .arg(i % 5 == 0 ? QStringLiteral("true") : QStringLiteral("false"))
                    .toUtf8();
    }
    return json + "]";
}

struct UsersFixture {
    FakeHttpServer server{[body = membersJson()](const FakeHttpServer::Request &) {
        return FakeHttpServer::Answer{200, body};
    }};
    QWidget window;

    UsersFixture() {
        AppFrame::applyCurrentTheme();
        if (!server.listen())
            qFatal("no local port");
        ServiceRegistry::instance().get<ApiService>().setServerUrl(server.url());
        window.resize(1000, 800);
        window.show();
    }
    // A fresh session each time, so the list is fetched anew (a sign-out empties it).
    void newSession() {
        auto &registry = ServiceRegistry::instance();
        awaitTask(registry.get<ApiService>().logout());
        auto &session = registry.get<SessionStorage>();
        awaitTask(session.save(QStringLiteral("token"), QStringLiteral("bench-token")));
        awaitTask(session.save(QStringLiteral("orgId"), QStringLiteral("org1")));
    }
};

UsersPage *openPage(UsersFixture &fixture) {
    auto *page = new UsersPage(&fixture.window);
    page->resize(fixture.window.size());
    page->show();
    QDeadlineTimer deadline(30000);
    while (page->table()->usersModel()->rowCount() < kUsers && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    page->repaint();
    return page;
}

void BM_UsersPageAppears(benchmark::State &state) {
    UsersFixture fixture;
    for (auto _ : state) {
        fixture.newSession();
        QElapsedTimer clock;
        clock.start();
        UsersPage *page = openPage(fixture);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["rows"] = page->table()->usersModel()->rowCount();
        delete page;
    }
}
BENCHMARK(BM_UsersPageAppears)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_UsersTableScroll(benchmark::State &state) {
    UsersFixture fixture;
    fixture.newSession();
    UsersPage *page = openPage(fixture);
    QScrollBar *scroll = page->table()->verticalScrollBar();
    const int step = 3 * page->table()->verticalHeader()->defaultSectionSize();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const int next = scroll->value() + step;
        scroll->setValue(next > scroll->maximum() ? 0 : next);
        page->table()->viewport()->repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["rows"] = page->table()->usersModel()->rowCount();
    delete page;
}
BENCHMARK(BM_UsersTableScroll)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

} // namespace
