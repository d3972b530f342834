// The report page as the user reaches it, from an owned Nolt's card, against the reference
// server: events placed in five cities through X-Forwarded-For, the empty, refused and loaded
// states, one back bar, Escape for the overlays first, the export against `halvora events`, and
// leaving the page while its events are still being read.
#include "library_screen_fixture.h"

#ifdef HALVORA_CLI_PATH
#include "cli/cli_runner.h"
#endif
#include "l10n/s.h"
#include "presentation/language_service.h"
#include "presentation/theme_service.h"
#include "reports/map_screen_state.h"
#include "router/pushed_page.h"
#include "screens/reports/event_detail_screen.h"
#include "screens/reports/map_screen.h"
#include "screens/reports/nolt_reports.h"
#include "widgets/map/cluster_event_sheets.h"
#include "widgets/map/legend_panel.h"
#include "widgets/map/nolt_timelapse_slider.h"
#include "widgets/map/sliding_filter_panel.h"
#include "widgets/map/slippy_map_view.h"

#include <algorithm>

#include <QDir>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSlider>
#include <QSslConfiguration>

namespace {

// The addresses the reference server's demo places in Madrid, New York, Tokyo and Sydney; the
// test's own loopback calls are placed in Budapest.
const char *const kForwarded[] = {"203.0.113.10", "198.51.100.20", "192.0.2.30", "203.0.113.40"};

class NoltReportsTest : public LibraryScreenTest {
protected:
    // The five-cities tests rely on this flag: it asks the reference server to take the
    // X-Forwarded-For header as the caller's address, and `readDetailsFrom` sends that header to
    // place each access in another city.
    QStringList serverArguments() const override {
        return {QStringLiteral("--trust-forwarded-for")};
    }

    // Reads the Nolt's details as the signed-in user calling from `address`: the server records
    // a granted access there.
    void readDetailsFrom(const QString &noltId, const char *address) {
        // A failed token fetch gives an empty string, so the request goes out with a bare "Bearer
        // " header and the status check below reports the refusal.
        const QString token = awaitTask(api().getToken()).value_or(QString());
        QNetworkRequest request(QUrl(m_server->url() + QStringLiteral("/api/v1/nolts/") + noltId));
        // Starts from the default TLS settings and adds the reference server's certificate as a
        // trusted authority, so the handshake with that server succeeds.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(m_server->certificate());
        request.setSslConfiguration(tls);
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        request.setRawHeader("X-Forwarded-For", address);
        // The manager is declared before the reply, so it is destroyed after it; the reply is
        // owned by the `unique_ptr` and must not outlive the manager that made it.
        QNetworkAccessManager network;
        std::unique_ptr<QNetworkReply> reply(network.get(request));
        // `qWaitFor` spins the event loop, which is what lets the reply progress. An `ASSERT` in a
        // void helper returns only from the helper, so the test goes on after a timeout.
        ASSERT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, 10000));
        EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200)
            << reply->errorString().toStdString();
    }

    // A Nolt of the admin's with events in Budapest (its registration) and four other cities.
    QString noltInFiveCities() {
        // Registering already records events in Budapest. The four reads below add one access per
        // forwarded address, giving the six events the first test counts (2 + 4).
        const QString id = registerNolt(api(), QStringLiteral("Atlas"));
        for (const char *address : kForwarded)
            readDetailsFrom(id, address);
        return id;
    }

    // Asks the reference server's `/__events` endpoint to generate `count` events for the Nolt.
    // The fixed seed makes the generated events the same on every run.
    void addBulkEvents(const QString &noltId, int count) {
        const QJsonObject body{
            {QStringLiteral("nolt_id"), noltId},
            {QStringLiteral("generate"),
             QJsonObject{{QStringLiteral("count"), count}, {QStringLiteral("seed"), 3}}}};
        const ApiResponse response = awaitTask(api()._sendRequest(
            QStringLiteral("POST"), QUrl(api().baseUrl() + QStringLiteral("/__events")),
            QJsonDocument(body).toJson(QJsonDocument::Compact)));
        ASSERT_EQ(response.statusCode, 200) << response.rawBody.toStdString();
    }

    // Opens the owned-Nolts page and presses the reports action of the Nolt's card.
    NoltReports *openReports(const QString &noltId, int cards = 1) {
        // `cards` is passed on to `open` for the owned-Nolts page; the default of one fits tests
        // where the signed-in user owns a single Nolt.
        open(QStringLiteral("/my-nolts"), cards);
        NoltCard *card = cardOf(noltId);
        // The helper returns a pointer, so it cannot `ASSERT`. It expects here and returns null,
        // and the caller's `ASSERT_NE` then stops the test.
        EXPECT_NE(card, nullptr);
        if (!card)
            return nullptr;
        card->findChild<QToolButton *>(QStringLiteral("noltReportsButton"))->click();
        // Lets the router push the page before it is looked up by name.
        settle();
        return find<NoltReports>(QStringLiteral("noltReports"));
    }

    // Waits in two phases: the map screen is built (up to 15 s), then its state shows at least one
    // event (up to 5 s). The `&&` short-circuits, so the second lambda never dereferences a null
    // map screen.
    static bool waitForMap(NoltReports *page) {
        return QTest::qWaitFor([&] { return page->mapScreen() != nullptr; }, 15000) &&
               QTest::qWaitFor([&] { return !page->mapScreen()->state().shownEvents().isEmpty(); },
                               5000);
    }

    // The rows of a CSV text below its header, sorted.
    static QList<QByteArray> sortedRows(const QByteArray &csv) {
        // With a header and a final newline, `split` gives the header, the rows and one empty
        // tail. `removeFirst` drops the header and `removeAll` drops the empty tail and any blank
        // lines. Sorting then makes the comparison independent of row order.
        QList<QByteArray> rows = csv.split('\n');
        rows.removeFirst();
        rows.removeAll(QByteArray());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
};

} // namespace

TEST_F(NoltReportsTest, FiveCitiesOnTheMapUnderOneBackBarAndTheExportMatchesTheCommandLine) {
    signIn(kAdmin);
    const QString id = noltInFiveCities();
    NoltReports *page = openReports(id);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitForMap(page));
    MapScreen *map = page->mapScreen();

    // Registration's two events in Budapest and one access from each other city.
    QSet<QString> cities;
    // A missing city name becomes an empty string, which makes the set comparison below fail
    // instead of skipping the event.
    for (const EventModel &event : map->state().events())
        cities.insert(event.location.cityName.value_or(QString()));
    // Two events from registration plus one access from each of the four forwarded addresses.
    EXPECT_EQ(map->state().events().size(), 6);
    EXPECT_EQ(cities, (QSet<QString>{"Budapest", "Madrid", "New York", "Tokyo", "Sydney"}));
    // At zoom 2 Budapest and Madrid share a cluster.
    EXPECT_EQ(map->mapView()->currentClusters().clusters.size(), 4);

    // One back arrow and one title: the pushed page's.
    QList<QToolButton *> backs;
    // Searches the whole frame, not just the page, so a shell back arrow showing alongside the
    // pushed page's would also be counted.
    for (QToolButton *button : frame().findChildren<QToolButton *>())
        if (button->isVisible() && button->toolTip() == S::labelBack())
            backs << button;
    ASSERT_EQ(backs.size(), 1);
    // The one back arrow must belong to the pushed page, not to the library screen underneath.
    EXPECT_EQ(backs.first()->objectName(), QStringLiteral("pushedPageBack"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("pushedPageTitle"))->text(),
              QStringLiteral("NOLT Insights"));

    // Escape closes the panel first, then leaves the page.
    map->openFilterPanel(true);
    // The Escape key goes to the focused widget, so the map view must hold focus for the key
    // handling under test.
    map->mapView()->setFocus();
    QTest::keyClick(map->mapView(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(map->state().isFilterPanelOpen);
    // The first Escape only closed the panel: the pushed page is still on the router's stack.
    ASSERT_EQ(frame().router()->pushedPages().size(), 1);
    // And the details of an event before the page.
    page->showEventDetails(map->state().events().first(),
                           SeverityColors::forMode(ColorBlindMode::Default));
    // The detail screen opens as an overlay of the page; Escape sent to it must close it and leave
    // the page pushed.
    ASSERT_NE(page->detailScreen(), nullptr);
    QTest::keyClick(page->detailScreen(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(page->detailScreen(), nullptr);
    ASSERT_EQ(frame().router()->pushedPages().size(), 1);

#ifdef HALVORA_CLI_PATH
    // The same events as `halvora events` writes them, row for row.
    CliRunner cli;
    // The command line is pointed at the same reference server and trusts its certificate, like
    // the app under test.
    cli.set(QStringLiteral("HALVORA_SERVER"), m_server->url());
    cli.set(QStringLiteral("HALVORA_CA_FILE"), m_server->certificate());
    cli.set(QStringLiteral("HALVORA_USER"), QString::fromLatin1(kAdmin));
    // The admin's password is looked up in the server's list of demo users rather than written
    // into the test.
    for (const auto &user : m_server->users())
        if (user.email == QLatin1String(kAdmin))
            cli.set(QStringLiteral("HALVORA_PASSWORD"), user.password);
    const CliRunner::Result events =
        cli.run({QStringLiteral("events"), id, QStringLiteral("--format"), QStringLiteral("csv")});
    // A failure prints the command's error output.
    ASSERT_EQ(events.exitCode, 0) << events.errText().toStdString();
    const QByteArray exported = map->exportBytes(false);
    // The headers are compared alone, up to the first newline, so a difference in column names or
    // order shows separately from the rows.
    EXPECT_EQ(exported.left(exported.indexOf('\n')), events.out.left(events.out.indexOf('\n')));
    // Rows are compared sorted, because the app and the command line need not list the events in
    // the same order.
    EXPECT_EQ(sortedRows(exported), sortedRows(events.out));
    EXPECT_EQ(sortedRows(exported).size(), 6);
#endif

    // With no overlay left open, Escape now leaves the page, emptying the router's stack of pushed
    // pages.
    QTest::keyClick(map->mapView(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(frame().router()->pushedPages().isEmpty());
}

// Two faults are queued on the events path. The first answer is a refusal with an HTML body; the
// second is an empty list, so that the retry reaches the empty state.
TEST_F(NoltReportsTest, RefusedThenEmptyStates) {
    signIn(kAdmin);
    const QString id = registerNolt(api(), QStringLiteral("Quiet"));
    // The server refuses once, then answers an empty list.
    addFault(api(), QJsonObject{{QStringLiteral("path"),
                                 QStringLiteral("/api/v1/nolts/") + id + QStringLiteral("/events")},
                                {QStringLiteral("status"), 403},
                                {QStringLiteral("body"), QStringLiteral("<b>not yours</b>")}});
    // An empty page: no data, zero counts.
    addFault(api(), QJsonObject{{QStringLiteral("path"),
                                 QStringLiteral("/api/v1/nolts/") + id + QStringLiteral("/events")},
                                {QStringLiteral("status"), 200},
                                {QStringLiteral("body"),
                                 QStringLiteral(R"({"data": [], "skip": 0, "limit": 50, )"
                                                R"("count": 0, "total_count": 0})")}});
    NoltReports *page = openReports(id);
    ASSERT_NE(page, nullptr);
    auto *retry = page->findChild<QPushButton *>(QStringLiteral("buttonRetryReport"));
    // The retry button appears only in the error state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return retry->isVisible(); }, 10000));
    // The status is the error label, a space, and then the reason.
    EXPECT_TRUE(page->statusText().startsWith(S::labelError() + QLatin1Char(' ')))
        << page->statusText().toStdString();
    // Plain text keeps the refusal's HTML body from being rendered as markup in the status label.
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("labelReportStatus"))->textFormat(),
              Qt::PlainText);

    // The retry consumes the second fault, the empty list.
    retry->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return page->statusText() == QStringLiteral("No events available"); }, 10000));
    EXPECT_FALSE(retry->isVisible());
    // An empty answer builds no map.
    EXPECT_EQ(page->mapScreen(), nullptr);
}

TEST_F(NoltReportsTest, ANoltOfAnotherOwnerIsRefused) {
    signIn(kAdmin);
    // The admin registers the Nolt and names the reader in its list; the reader then opens its
    // reports without owning it.
    const QString id =
        registerNolt(api(), QStringLiteral("Private"), {QString::fromLatin1(kReader)});
    signIn(kReader);
    // The page is pushed directly, not through a card on the owned-Nolts page.
    auto *page = new NoltReports(id, api());
    runGuarded(frame().router()->push(page, &S::labelNoltReports));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Waits for the error state, in which the retry button shows.
            return page->findChild<QPushButton *>(QStringLiteral("buttonRetryReport"))->isVisible();
        },
        10000));
    EXPECT_TRUE(page->statusText().startsWith(S::labelError() + QLatin1Char(' ')));
    EXPECT_EQ(page->mapScreen(), nullptr);
    // A refused read counts no events.
    EXPECT_EQ(page->eventsLoaded(), 0);
}

TEST_F(NoltReportsTest, LeavingWhileReadingCostsAtMostOneMoreRequest) {
    signIn(kAdmin);
    const QString id = registerNolt(api(), QStringLiteral("Busy"));
    // 600 events in pages of 50 make 12 pages, more than can be read before the page is left.
    addBulkEvents(id, 600);
    const QString eventsPath = QStringLiteral("/api/v1/nolts/") + id + QStringLiteral("/events");
    // The delay slows each page read from the events path, so reading is still under way when the
    // page is popped; the rule's `count` is set to 100.
    QJsonObject slow = delayRule(eventsPath, 250);
    slow.insert(QStringLiteral("count"), 100);
    addFault(api(), slow);
    // Clears the server log, so that only requests made from here on are counted.
    m_server->takeLog();
    NoltReports *page = openReports(id);
    ASSERT_NE(page, nullptr);
    // The `QPointer` becomes null once the page is deleted, which the pop should cause.
    QPointer<NoltReports> guard(page);
    // Waits for at least 100 events, which is two pages.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->eventsLoaded() >= 100; }, 15000));
    EXPECT_EQ(page->statusText(), QStringLiteral("%1 events loaded").arg(page->eventsLoaded()));
    // With 50 events per page, for example 150 loaded gives 3 pages read.
    const int pagesRead = page->eventsLoaded() / 50;
    ASSERT_TRUE(frame().router()->pop());
    settle();
    EXPECT_TRUE(guard.isNull());
    // Once the page in flight is answered, a reader still running would ask for the next one
    // at once.
    ASSERT_TRUE(waitForRequestsAnswered());
    settle();
    // No request may still be open after a further settle; a reader still running after the pop
    // would have asked for the next page by now.
    EXPECT_TRUE(waitForRequestsAnswered(0)) << "a page was asked for after the page was left";
    // Counts only GET requests on this Nolt's events path.
    const int asked = int(m_server->takeLog().count(QStringLiteral("GET ") + eventsPath));
    // The pages read, and at most the one in flight when the page was left.
    EXPECT_GE(asked, pagesRead);
    EXPECT_LE(asked, pagesRead + 1);
    // Fewer than 12 pages read shows the pop came in the middle of reading, so the bound above
    // really tests the leaving.
    EXPECT_LT(pagesRead, 600 / 50);
}

TEST_F(NoltReportsTest, AtEightHundredSquareTheMapsControlsLeaveEachOtherRoom) {
    // The window at its smallest with the drawer open leaves the map about 500 px wide.
    signIn(kAdmin);
    const QString id = noltInFiveCities();
    // 800 by 800 is the window size for this test; the map check below confirms it leaves the map
    // narrow.
    frame().resize(800, 800);
    NoltReports *page = openReports(id);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(waitForMap(page));
    MapScreen *map = page->mapScreen();
    // Guards the premise: if the map were wider, the overlap checks would prove less.
    ASSERT_LT(map->width(), 560);
    // Four combinations of filter panel, timelapse and legend: all closed, all open, and two
    // mixes.
    const struct {
        bool panel, timelapse, legend;
    } looks[] = {
        {false, false, false}, {true, true, true}, {false, true, true}, {true, false, false}};
    // Each language has its own label widths, so the layout is checked in all three.
    for (const char *language : {"en", "es", "hu"}) {
        ServiceRegistry::instance().get<LanguageService>().setLanguage(
            QString::fromLatin1(language));
        for (const auto &look : looks) {
            map->openFilterPanel(look.panel);
            // The button toggles the timelapse, so it is clicked only when the running state
            // differs from the one wanted.
            if (map->state().timelapse().isRunning() != look.timelapse)
                map->timelapse()->button()->click();
            map->legend()->setExpanded(look.legend);
            // The buttons' moves end.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    // The controls move with property animations; geometries are only final once
                    // every animation under the map has stopped.
                    const auto moves = map->findChildren<QPropertyAnimation *>();
                    return std::all_of(moves.begin(), moves.end(), [](QPropertyAnimation *move) {
                        return move->state() == QAbstractAnimation::Stopped;
                    });
                },
                5000));
            settle();
            // Controls that must never overlap one another.
            QList<QWidget *> controls{map->timelapse(), map->legend(), map->modeSelector(),
                                      map->attribution()};
            for (const char *name : {"buttonFilters", "buttonResetMap", "buttonExport",
                                     "buttonZoomIn", "buttonZoomOut", "labelNotOnMap"})
                controls << map->findChild<QWidget *>(QString::fromLatin1(name));
            // The filter panel joins the list only when it is open.
            if (look.panel)
                controls << map->filterPanel();
            // A label naming the language and the look, printed with any failure.
            const QString where = QStringLiteral("%1 panel %2 timelapse %3 legend %4")
                                      .arg(QString::fromLatin1(language))
                                      .arg(look.panel)
                                      .arg(look.timelapse)
                                      .arg(look.legend);
            EXPECT_TRUE(map->attribution()->isVisible()) << qPrintable(where);
            // The attribution must lie wholly inside the map's rectangle, not just be visible.
            EXPECT_TRUE(map->rect().contains(map->attribution()->geometry())) << qPrintable(where);
            // Each pair is checked once (b > a). Pairs with a hidden control are skipped, since a
            // hidden control cannot overlap anything on screen.
            for (qsizetype a = 0; a < controls.size(); ++a) {
                for (qsizetype b = a + 1; b < controls.size(); ++b) {
                    if (!controls[a]->isVisible() || !controls[b]->isVisible())
                        continue;
                    EXPECT_FALSE(controls[a]->geometry().intersects(controls[b]->geometry()))
                        << qPrintable(where) << ": " << qPrintable(controls[a]->objectName())
                        << " and " << qPrintable(controls[b]->objectName());
                }
            }
        }
    }
    // Restores English so tests run after this one see the default language.
    ServiceRegistry::instance().get<LanguageService>().setLanguage(QStringLiteral("en"));
}
