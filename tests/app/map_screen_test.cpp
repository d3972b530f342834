/*
 * Drives a MapScreen built from a fixed set of events through its clusters, cluster sheets, detail
 * screen, export, timelapse, filter panel, camera, legend and theme, and reads the results back
 * from the screen's state, its child widgets and grabbed pixels. The fixture builds and shows a
 * fresh 1000x800 screen for each test from fiveCities(). Most tests first wait for the first
 * filtering, because clusters appear only after it and not when the window is shown. The helpers
 * place events at five fixed cities, find a cluster's screen point from an event id, and scan
 * grabbed images for exact colours or contrast. Several checks poll with qWaitFor because tile
 * drawing, theme changes and marker entrances finish asynchronously.
 */
#include "common/fake_http_server.h"
#include "l10n/app_localization_delegate.h"
#include "map/tile_loader.h"
#include "map/web_mercator.h"
#include "reports/event_exporter.h"
#include "reports/map_screen_state.h"
#include "screens/reports/event_detail_screen.h"
#include "screens/reports/map_screen.h"
#include "widgets/map/cluster_event_sheets.h"
#include "widgets/map/legend_panel.h"
#include "widgets/map/nolt_timelapse_slider.h"
#include "widgets/map/sliding_filter_panel.h"
#include "widgets/map/slippy_map_view.h"

#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A city name with its latitude and longitude in degrees; the tests refer to a city by its index
// in kCities.
struct City {
    const char *name;
    double latitude;
    double longitude;
};
// The tests pick cities by index (0 to 4), so reordering this table changes which events share a
// cluster and where pointOf lands.
const City kCities[] = {{"Budapest", 47.4979, 19.0402},
                        {"Madrid", 40.4168, -3.7038},
                        {"New York", 40.7128, -74.0060},
                        {"Tokyo", 35.6762, 139.6503},
                        {"Sydney", -33.8688, 151.2093}};

// Every event gets the same user and the same message. The message holds markup and a " // " part,
// so tests can check plain-text labels, the details' value taken after the slashes, and export
// quoting.
EventModel event(const QString &id, int city, const QString &time,
                 NoltEventType type = NoltEventType::NoltAccess,
                 NoltEventSeverity severity = NoltEventSeverity::Information) {
    EventModel e;
    e.eventId = id;
    e.timestamp = time;
    e.userId = QStringLiteral("ann.lee@example.org");
    e.message = QStringLiteral("<b>opened</b> // application/pdf");
    e.eventType = type;
    e.severity = severity;
    // The city index is not checked; it must stay within 0 to 4.
    e.location.cityName = QString::fromLatin1(kCities[city].name);
    e.location.countryName = QStringLiteral("Somewhere");
    e.location.latitude = kCities[city].latitude;
    e.location.longitude = kCities[city].longitude;
    return e;
}

// Three events in Budapest (one refused), one in each other city, one off the map.
QList<EventModel> fiveCities() {
    // The timestamps run one day apart in list order, so every newest-first list in the sheets and
    // exports is this list reversed, ending with x1.
    QList<EventModel> events = {event("b1", 0, "2024-01-01T10:00:00Z"),
                                event("b2", 0, "2024-01-02T10:00:00Z", NoltEventType::KeyAccess,
                                      NoltEventSeverity::Warning),
                                event("b3", 0, "2024-01-03T10:00:00Z"),
                                event("m1", 1, "2024-01-04T10:00:00Z", NoltEventType::NoltDownload),
                                event("n1", 2, "2024-01-05T10:00:00Z", NoltEventType::LicenseSigned,
                                      NoltEventSeverity::Error),
                                event("t1", 3, "2024-01-06T10:00:00Z"),
                                event("s1", 4, "2024-01-07T10:00:00Z")};
    // x1 starts at Budapest and then gets latitude 95, beyond the ±90 range. It still counts as
    // filtered and is exported with latitude 95 and Budapest's longitude, but the screen reports
    // it as not on the map.
    EventModel lost = event("x1", 0, "2024-01-08T10:00:00Z");
    lost.location.latitude = 95;
    events.append(lost);
    return events;
}

// Needs an exact colour match, so anti-aliased edges don't count; the colour must appear as a
// solid pixel somewhere. An empty image gives false.
bool containsColour(const QImage &image, const QColor &colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

class MapScreenTest : public ::testing::Test {
protected:
    // A null tile loader makes the screen draw its offline basemap. The 1000x800 size decides
    // which cities merge at the starting zoom. ASSERT_TRUE here ends the test early if the window
    // is never exposed.
    void SetUp() override {
        screen = std::make_unique<MapScreen>(fiveCities(), QList<ObjectInfoDto>{}, nullptr);
        screen->resize(1000, 800);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }
    // Waits until the first filtering has placed the events on the map.
    [[nodiscard]] bool waitForFirstFiltering() {
        // Both conditions are needed because the state's filtered list can fill before the view
        // has built its clusters. The wait gives up after 10 s and returns false, which the
        // callers ASSERT on.
        return QTest::qWaitFor(
            [&] {
                return !screen->state().filteredEvents().isEmpty() &&
                       !screen->mapView()->currentClusters().clusters.isEmpty();
            },
            10000);
    }
    // The screen point of the cluster holding an event.
    QPoint pointOf(const QString &id) {
        SlippyMapView *view = screen->mapView();
        const ClusterLevel &level = view->currentClusters();
        for (const MapCluster &cluster : level.clusters) {
            for (quint32 i = 0; i < cluster.memberCount; ++i) {
                // Each cluster owns memberCount consecutive entries of level.members, starting at
                // firstMember. Each entry is an index into state().events(), not into the filtered
                // list.
                const int e = int(level.members[qsizetype(cluster.firstMember + i)]);
                if (screen->state().events()[e].eventId == id)
                    return view->screenPointOf(cluster).toPoint();
            }
        }
        // Returned for an event that sits in no cluster, such as x1. A click there lands outside
        // the view and opens nothing.
        return {-1, -1};
    }
    std::unique_ptr<MapScreen> screen;
};

// Right after show the view has no clusters yet. Seven events are placed: Budapest's three and
// Madrid's one form one cluster, and New York, Tokyo and Sydney make the other three. The label
// counts only x1 and uses the singular.
TEST_F(MapScreenTest, ShowsNothingForHalfASecondThenClustersAndCountsTheLostEvent) {
    EXPECT_TRUE(screen->mapView()->currentClusters().clusters.isEmpty());
    ASSERT_TRUE(waitForFirstFiltering());
    const ClusterLevel &level = screen->mapView()->currentClusters();
    // At zoom 2, Budapest and Madrid merge; the other three stand alone.
    EXPECT_EQ(level.clusters.size(), 4);
    auto *lost = screen->findChild<QLabel *>(QStringLiteral("labelNotOnMap"));
    ASSERT_NE(lost, nullptr);
    EXPECT_TRUE(lost->isVisible());
    EXPECT_EQ(lost->text(), QStringLiteral("1 event is not on the map"));
}

// The mode is switched to Tritanopia before the click. The details signal is still expected to
// carry the Default colours.
TEST_F(MapScreenTest, ClusterOpensSheetsThenDetailsWithDefaultColoursAndLiteralMarkup) {
    ASSERT_TRUE(waitForFirstFiltering());
    screen->chooseMode(ColorBlindMode::Tritanopia);
    QTest::mouseClick(screen->mapView(), Qt::LeftButton, {}, pointOf(QStringLiteral("b1")));
    ClusterEventListSheet *sheet = screen->clusterSheet();
    ASSERT_NE(sheet, nullptr);
    // Types in the order of the cluster's list (newest first): download, opened, unlocked.
    ASSERT_EQ(sheet->rows()->count(), 3);
    // Each row stores the event type as an int in Qt::UserRole and the number of the cluster's
    // events of that type in Qt::UserRole + 1. Row 1 is the opened type, with b1 and b3.
    EXPECT_EQ(sheet->rows()->item(1)->data(Qt::UserRole).toInt(), int(NoltEventType::NoltAccess));
    EXPECT_EQ(sheet->rows()->item(1)->data(Qt::UserRole + 1).toInt(), 2);
    // The sheet keeps all four events of the merged Budapest and Madrid cluster, although it shows
    // only three rows.
    EXPECT_EQ(sheet->events().size(), 4);

    // Emitting the list's itemClicked directly opens the type sheet without needing the row's
    // pixel position.
    sheet->rows()->itemClicked(sheet->rows()->item(1));
    ClusterEventTypeSheet *typeSheet = screen->typeSheet();
    ASSERT_NE(typeSheet, nullptr);
    ASSERT_EQ(typeSheet->events().size(), 2);
    // The type sheet holds indices into state().events(), newest first, so b3 comes before b1.
    EXPECT_EQ(screen->state().events()[typeSheet->events().first()].eventId, QStringLiteral("b3"));

    QSignalSpy details(screen.get(), &MapScreen::eventDetailsRequested);
    // findChild returns the first row title, which is b3's. Its message markup must come out as
    // literal text.
    auto *title = typeSheet->findChild<QLabel *>(QStringLiteral("eventRowTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(title->text(), QStringLiteral("<b>opened</b> // application/pdf"));
    QTest::mouseClick(title, Qt::LeftButton);
    ASSERT_EQ(details.count(), 1);
    // Argument 1 of eventDetailsRequested is the SeverityColors that the detail screen will use.
    const auto colors = details.first().at(1).value<SeverityColors>();
    EXPECT_EQ(colors.information, SeverityColors::forMode(ColorBlindMode::Default).information);

    // Esc closes the top sheet, then the cluster sheet.
    QTest::keyClick(screen.get(), Qt::Key_Escape);
    // The first Escape removes only the type sheet; the cluster sheet underneath stays open.
    EXPECT_EQ(screen->typeSheet(), nullptr);
    EXPECT_NE(screen->clusterSheet(), nullptr);
    QTest::keyClick(screen.get(), Qt::Key_Escape);
    EXPECT_EQ(screen->clusterSheet(), nullptr);
}

TEST_F(MapScreenTest, DetailsOfAnErrorAreNeitherGrantedNorRefused) {
    // Index 4 is n1, a LicenseSigned event with Error severity. The last constructor argument is
    // the dark flag, here the light theme. The screen is never shown, because only its computed
    // values are read.
    EventModel error = fiveCities()[4];
    EventDetailScreen details(error, SeverityColors::forMode(ColorBlindMode::Default), false);
    EXPECT_EQ(details.titleBarColor(), QColor(0x60, 0x7D, 0x8B));
    const QStringList values = details.itemValues();
    // The expected values are the type's label joined to the outcome that Error severity maps to,
    // a capitalised name made from the user id before the @, and the message's part after " // ".
    EXPECT_TRUE(values.contains(QStringLiteral("License Signed - Unclassified Event")));
    EXPECT_TRUE(values.contains(QStringLiteral("Ann Lee")));
    EXPECT_TRUE(values.contains(QStringLiteral("application/pdf")));
    // Every value label must be plain text, so markup in event fields is shown as written.
    for (QLabel *label : details.findChildren<QLabel *>(QStringLiteral("detailValue")))
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST_F(MapScreenTest, MarkerPixelsFollowTheMode) {
    ASSERT_TRUE(waitForFirstFiltering());
    // Tokyo's position is read once. Switching modes recolours the markers but does not move them.
    const QPoint tokyo = pointOf(QStringLiteral("t1"));
    for (ColorBlindMode mode : {ColorBlindMode::Default, ColorBlindMode::Deuteranopia,
                                ColorBlindMode::Protanopia, ColorBlindMode::Tritanopia}) {
        screen->chooseMode(mode);
        const SeverityColors colors = SeverityColors::forMode(mode);
        // The filled symbol covers some pixels near the marker's centre in the granted colour
        // once the markers' entrance has run.
        const auto drawnInModeColour = [&] {
            const QImage image = screen->mapView()->grab().toImage();
            // The marker only has to show the information colour somewhere in the 17x17 square
            // around its point, because the marker's exact pixel layout may vary.
            for (int dy = -8; dy <= 8; ++dy)
                for (int dx = -8; dx <= 8; ++dx)
                    if (image.pixelColor(tokyo + QPoint(dx, dy)) == colors.information)
                        return true;
            return false;
        };
        EXPECT_TRUE(QTest::qWaitFor(drawnInModeColour, 5000))
            << qPrintable(colorBlindModeName(mode));
    }
}

TEST_F(MapScreenTest, TheDarkThemeDrawsTheOfflineBasemapDark) {
    // Basemap tiles are drawn on a pool thread: the sea first, then the land.
    SlippyMapView *view = screen->mapView();
    // screenPointOf here takes latitude, then longitude.
    const QPoint sea = view->screenPointOf(0, -25).toPoint();  // the Atlantic
    const QPoint land = view->screenPointOf(22, 15).toPoint(); // the Sahara
    ASSERT_TRUE(view->rect().contains(land));
    auto colourAt = [&](QPoint point) {
        return view->grab().toImage().pixelColor(point);
    };
    // The sea colour is read without waiting, because it is painted before the land tiles arrive
    // from the pool thread.
    EXPECT_EQ(colourAt(sea), QColor(0xCF, 0xE3, 0xF0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return colourAt(land) == QColor(0xF2, 0xEF, 0xE6); }, 5000));
    QPalette dark = screen->palette();
    dark.setColor(QPalette::Window, QColor(20, 20, 20));
    screen->setPalette(dark);
    // The theme is taken from the palette's Window colour. The state flips only after the palette
    // change has been processed, hence the poll.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->state().isDarkMode(); }, 2000));
    EXPECT_EQ(colourAt(sea), QColor(0x1B, 0x24, 0x30));
    EXPECT_TRUE(QTest::qWaitFor([&] { return colourAt(land) == QColor(0x3A, 0x40, 0x48); }, 5000));
}

TEST_F(MapScreenTest, SheetsNameTheTypesInTheLanguageLoaded) {
    ASSERT_TRUE(waitForFirstFiltering());
    // Spanish is loaded before the click, so the cluster sheet is built with Spanish type names.
    AppLocalizationDelegate::load(QStringLiteral("es"));
    QTest::mouseClick(screen->mapView(), Qt::LeftButton, {}, pointOf(QStringLiteral("b1")));
    QStringList rows;
    // If no sheet opened, rows stays empty and the size check below fails.
    if (ClusterEventListSheet *sheet = screen->clusterSheet())
        for (int i = 0; i < sheet->rows()->count(); ++i)
            rows << sheet->rows()->item(i)->text();
    // English is restored before any assertion can end the test, so a failure doesn't leave later
    // tests in Spanish.
    AppLocalizationDelegate::load(QStringLiteral("en"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows.filter(QStringLiteral("NOLT abierto")).size() == 1)
        << qPrintable(rows.join('|'));
}

TEST_F(MapScreenTest, LegendOpensUpwardsAndItsDotsFollowTheMode) {
    LegendPanel *legend = screen->legend();
    // The expanded legend must keep the same bottom edge, which means it grows upwards, and must
    // grow by more than 9 * 18 = 162 pixels.
    const int bottom = legend->geometry().bottom();
    const int collapsed = legend->height();
    QTest::mouseClick(legend->findChild<QToolButton *>(QStringLiteral("buttonLegendToggle")),
                      Qt::LeftButton);
    EXPECT_TRUE(legend->isExpanded());
    EXPECT_GT(legend->height(), collapsed + 9 * 18);
    EXPECT_EQ(legend->geometry().bottom(), bottom);
    for (ColorBlindMode mode : {ColorBlindMode::Default, ColorBlindMode::Deuteranopia,
                                ColorBlindMode::Protanopia, ColorBlindMode::Tritanopia}) {
        screen->chooseMode(mode);
        const SeverityColors colors = SeverityColors::forMode(mode);
        // The legend is drawn again once the mode has reached it.
        QImage image;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // image keeps the last grab, so the checks below look at the same picture that
                // passed the poll.
                image = screen->legend()->grab().toImage();
                return containsColour(image, colors.information);
            },
            5000))
            << qPrintable(colorBlindModeName(mode));
        EXPECT_TRUE(containsColour(image, colors.information))
            << qPrintable(colorBlindModeName(mode));
        EXPECT_TRUE(containsColour(image, colors.warning)) << qPrintable(colorBlindModeName(mode));
        // The other modes' colours are gone.
        const SeverityColors other = SeverityColors::forMode(
            mode == ColorBlindMode::Default ? ColorBlindMode::Tritanopia : ColorBlindMode::Default);
        EXPECT_FALSE(containsColour(image, other.warning)) << qPrintable(colorBlindModeName(mode));
    }
}

TEST(MapScreenTiles, AThemeSwitchFetchesTheDarkTilesAndNamesTheirSource) {
    // Every tile served is this one solid 256x256 PNG, so any tile drawn on the map shows exactly
    // this colour.
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(qRgb(200, 30, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    // The fake server gives every request the same answer and records each request for fetched()
    // to inspect.
    FakeHttpServer tiles([&](const FakeHttpServer::Request &) {
        FakeHttpServer::Answer answer;
        answer.body = png;
        answer.contentType = "image/png";
        return answer;
    });
    ASSERT_TRUE(tiles.listen());
    // The URL templates are read from the environment, so they are set before the loader and
    // screen are built. The light template starts paths at the zoom level, while the dark one
    // prefixes "/dark_all/" and adds an {r} slot.
    qputenv("HALVORA_TILE_URL_LIGHT", (tiles.url() + QStringLiteral("/{z}/{x}/{y}.png")).toUtf8());
    qputenv("HALVORA_TILE_URL_DARK",
            (tiles.url() + QStringLiteral("/dark_all/{z}/{x}/{y}{r}.png")).toUtf8());
    QTemporaryDir cache;
    TileLoader loader(cache.path(), QStringLiteral("tests"));
    // No events are given; only the basemap is under test.
    MapScreen screen({}, {}, &loader);
    screen.resize(800, 800);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    const auto fetched = [&](const char *prefix) {
        for (const auto &request : tiles.requests())
            if (request.path.startsWith(prefix))
                return true;
        return false;
    };
    // A request starting with "/2/" is a zoom 2 tile from the light template. None of the dark
    // ones may have been fetched yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fetched("/2/"); }, 5000));
    EXPECT_FALSE(fetched("/dark_all/"));
    EXPECT_FALSE(screen.attribution()->text().contains(QStringLiteral("CARTO")));
    // A drawn tile shows its own pixels.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loader.memoryBytes() > 0; }, 5000));
    screen.mapView()->repaint();
    EXPECT_TRUE(containsColour(screen.mapView()->grab().toImage(), QColor(200, 30, 30)));

    QPalette dark = screen.palette();
    dark.setColor(QPalette::Window, QColor(20, 20, 20));
    screen.setPalette(dark);
    // After the dark palette takes effect, zoom 2 tiles must come from the dark template. The
    // attribution must then credit the dark source as well as the map data's contributors.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fetched("/dark_all/2/"); }, 5000));
    EXPECT_TRUE(screen.state().isDarkMode());
    EXPECT_TRUE(screen.attribution()->text().contains(QStringLiteral("© CARTO")));
    EXPECT_TRUE(
        screen.attribution()->text().contains(QStringLiteral("© OpenStreetMap contributors")));
    qunsetenv("HALVORA_TILE_URL_LIGHT");
    qunsetenv("HALVORA_TILE_URL_DARK");
}

TEST_F(MapScreenTest, ExportWritesTheShownEventsInOrderWithGuardedCells) {
    ASSERT_TRUE(waitForFirstFiltering());
    // Newest first, the event off the map included; written out by hand.
    const QByteArray message = "<b>opened</b> // application/pdf";
    // Every row has the same user, an empty object_id and the same message. The message is written
    // bare, because it has no comma or quote and does not start with a formula sign.
    const auto row = [&](const char *time, const char *type, const char *outcome,
                         const char *place) {
        return QByteArray(time) + ',' + type + ',' + outcome + ",ann.lee@example.org,," + place +
               ',' + message + '\n';
    };
    // Outcome follows severity: Information becomes Access Successful, Warning becomes Denial
    // Successful, and Error becomes Unclassified Event. Coordinates are written in their shortest
    // form, so -74.0060 comes out as -74.006.
    const QByteArray expected =
        "time,type,outcome,user,object_id,latitude,longitude,message\n" +
        row("2024-01-08T10:00:00Z", "NoltAccess", "Access Successful", "95,19.0402") +
        row("2024-01-07T10:00:00Z", "NoltAccess", "Access Successful", "-33.8688,151.2093") +
        row("2024-01-06T10:00:00Z", "NoltAccess", "Access Successful", "35.6762,139.6503") +
        row("2024-01-05T10:00:00Z", "LicenseSigned", "Unclassified Event", "40.7128,-74.006") +
        row("2024-01-04T10:00:00Z", "NoltDownload", "Access Successful", "40.4168,-3.7038") +
        row("2024-01-03T10:00:00Z", "NoltAccess", "Access Successful", "47.4979,19.0402") +
        row("2024-01-02T10:00:00Z", "KeyAccess", "Denial Successful", "47.4979,19.0402") +
        row("2024-01-01T10:00:00Z", "NoltAccess", "Access Successful", "47.4979,19.0402");
    EXPECT_EQ(screen->exportBytes(false).toStdString(), expected.toStdString());

    // The GeoJSON also has eight features, including x1 despite its latitude of 95. In
    // newest-first order x1, s1, t1 and n1 come first, so index 3 is New York.
    const QJsonObject geo = QJsonDocument::fromJson(screen->exportBytes(true)).object();
    EXPECT_EQ(geo.value("type").toString(), QStringLiteral("FeatureCollection"));
    const QJsonArray features = geo.value("features").toArray();
    ASSERT_EQ(features.size(), 8);
    const QJsonObject newYork = features.at(3).toObject();
    EXPECT_EQ(newYork.value("geometry").toObject().value("coordinates").toArray(),
              (QJsonArray{-74.006, 40.7128}));
    EXPECT_EQ(newYork.value("properties").toObject(),
              (QJsonObject{{"type", "LicenseSigned"},
                           {"outcome", "Unclassified Event"},
                           {"user", "ann.lee@example.org"},
                           {"time", "2024-01-05T10:00:00Z"},
                           {"message", QString::fromUtf8(message)}}));

    // Starting the timelapse limits the export to the events it shows. At the start that is only
    // the oldest one.
    screen->timelapse()->button()->click();
    const QByteArray one = screen->exportBytes(false);
    EXPECT_EQ(one.count('\n'), 2); // header and the first event of the replay
    EXPECT_TRUE(one.contains("2024-01-01T10:00:00Z"));
}

// A cell a spreadsheet would read as a formula starts with an apostrophe; the coordinates stay
// numbers, negative ones too.
TEST(MapScreenExport, FormulaCellsAreGuardedAndCoordinatesAreNot) {
    // Each text cell begins with a sign a spreadsheet treats as a formula: '+', '@' and '='. Each
    // gets an apostrophe in front, while -74.006 stays bare though it starts with '-'.
    EventModel formula = event("f1", 2, "2024-02-01T10:00:00Z");
    formula.userId = QStringLiteral("+36 1 234");
    formula.objectId = QStringLiteral("@sum");
    // The message contains commas and quotes, so its cell is wrapped in quotes and each inner
    // quote is doubled, with the apostrophe placed inside the quotes.
    formula.message = QStringLiteral("=HYPERLINK(\"http://x.test\",\"a, b\")");
    MapScreen screen({formula}, QList<ObjectInfoDto>{}, nullptr);
    screen.resize(800, 600);
    screen.show();
    // Only filtering is awaited, because export reads the filtered events and not the clusters.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.state().filteredEvents().isEmpty(); }, 10000));
    EXPECT_EQ(screen.exportBytes(false).toStdString(),
              "time,type,outcome,user,object_id,latitude,longitude,message\n"
              "2024-02-01T10:00:00Z,NoltAccess,Access Successful,'+36 1 234,'@sum,40.7128,-74.006,"
              "\"'=HYPERLINK(\"\"http://x.test\"\",\"\"a, b\"\")\"\n");
}

TEST_F(MapScreenTest, TimelapseShowsTheFirstEventThenAllAtTheEnd) {
    ASSERT_TRUE(waitForFirstFiltering());
    NoltTimelapseSlider *timelapse = screen->timelapse();
    // Starting the replay shows only the oldest event and reveals the slider. Moving the slider to
    // its maximum shows all eight.
    timelapse->button()->click();
    EXPECT_EQ(screen->state().shownEvents().size(), 1);
    EXPECT_TRUE(timelapse->slider()->isVisible());
    timelapse->slider()->setValue(timelapse->slider()->maximum());
    EXPECT_EQ(screen->state().shownEvents().size(), 8);
    // A filter change while it runs waits.
    screen->changeSelection(FilterCategory::Severities, FilterSelection::none());
    EXPECT_EQ(screen->state().shownEvents().size(), 8);
    timelapse->button()->click();
    EXPECT_TRUE(screen->state().shownEvents().isEmpty());
}

TEST_F(MapScreenTest, PanelTicksChangeTheMapAndThePanelOpensQuickly) {
    ASSERT_TRUE(waitForFirstFiltering());
    // The panel is used right after being asked to open, without waiting for any animation.
    screen->openFilterPanel(true);
    SlidingFilterPanel *panel = screen->filterPanel();
    panel->setExpanded(FilterCategory::EventTypes, true);
    QListWidget *types = panel->optionList(FilterCategory::EventTypes);
    ASSERT_NE(types, nullptr);
    ASSERT_GE(types->count(), 2);
    EXPECT_EQ(types->item(0)->text(), QStringLiteral("All"));
    // Unticking "All" empties the map at once. resetMapView brings back all eight events and ticks
    // "All" again.
    types->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(screen->state().shownEvents().isEmpty());
    screen->resetMapView();
    EXPECT_EQ(screen->state().shownEvents().size(), 8);
    EXPECT_EQ(types->item(0)->checkState(), Qt::Checked);
}

TEST_F(MapScreenTest, CameraMovesByWheelDragAndButtonsWithinBounds) {
    SlippyMapView *view = screen->mapView();
    const QPoint centre = view->rect().center();
    // A double-click at the centre zooms in one step, from the starting zoom 2 to 3.
    QTest::mouseDClick(view, Qt::LeftButton, {}, centre);
    EXPECT_DOUBLE_EQ(screen->state().camera().zoom, 3);
    // Thirty button clicks go past the maximum, and the zoom must stop at kMaxZoom.
    for (int i = 0; i < 30; ++i)
        screen->findChild<QToolButton *>(QStringLiteral("buttonZoomIn"))->click();
    EXPECT_DOUBLE_EQ(screen->state().camera().zoom, WebMercator::kMaxZoom);
    // A 790-pixel downward drag at maximum zoom pulls the camera far north. Its latitude must
    // still be clamped to kMaxLatitude.
    QTest::mousePress(view, Qt::LeftButton, {}, centre);
    QTest::mouseMove(view, centre + QPoint(0, 400));
    QTest::mouseMove(view, centre + QPoint(0, 790));
    QTest::mouseRelease(view, Qt::LeftButton, {}, centre + QPoint(0, 790));
    EXPECT_LE(screen->state().camera().latitude, WebMercator::kMaxLatitude);
}

} // namespace

namespace {

// Returns a ratio of relative luminances. Each sRGB channel is linearised, and the channels are
// weighted 0.2126, 0.7152 and 0.0722. The result runs from 1 for equal colours to 21 for black
// against white: (1 + 0.05) / (0 + 0.05) = 21.
double contrastOf(const QColor &a, const QColor &b) {
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The most any pixel of an image stands out from a colour.
double bestContrast(const QImage &image, const QColor &against) {
    // Starts at 1.0, the ratio of identical colours, so an empty image gives 1.
    double best = 1.0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = std::max(best, contrastOf(image.pixelColor(x, y), against));
    return best;
}

} // namespace

// The details' title and back arrow read on the bar's colour, whatever the severity, colour mode
// and theme: black on yellow and green, white on the darker colours.
TEST_F(MapScreenTest, TheDetailsTitleReadsOnEveryBarColour) {
    // The loops cover 3 modes, 3 severities and 2 themes, making 18 detail screens. In each one,
    // at least one pixel of the title must reach a ratio of 4.5 against the bar's colour.
    for (ColorBlindMode mode :
         {ColorBlindMode::Default, ColorBlindMode::Protanopia, ColorBlindMode::Tritanopia}) {
        for (NoltEventSeverity severity : {NoltEventSeverity::Information,
                                           NoltEventSeverity::Warning, NoltEventSeverity::Error}) {
            for (bool dark : {false, true}) {
                // Index 1 is Madrid's m1; only its severity is changed for each case.
                EventModel e = fiveCities()[1];
                e.severity = severity;
                EventDetailScreen details(e, SeverityColors::forMode(mode), dark);
                details.resize(600, 400);
                details.show();
                // Processing events lays out and paints the shown screen before the title is
                // grabbed.
                QCoreApplication::processEvents();
                auto *title = details.findChild<QLabel *>(QStringLiteral("eventDetailTitle"));
                ASSERT_NE(title, nullptr);
                const QImage picture = title->grab().toImage();
                EXPECT_GE(bestContrast(picture, details.titleBarColor()), 4.5)
                    << qPrintable(colorBlindModeName(mode)) << " " << int(severity) << " " << dark;
            }
        }
    }
}

// A cluster's count is drawn in black on the light default discs and in white on the dark
// Tritanopia blue.
TEST(MapScreenCounts, ClusterCountsTakeTheInkThatReadsOnTheirDisc) {
    // Three granted accesses in Tokyo: one cluster in the granted colour.
    const QList<EventModel> events = {event("t1", 3, "2024-01-01T10:00:00Z"),
                                      event("t2", 3, "2024-01-02T10:00:00Z"),
                                      event("t3", 3, "2024-01-03T10:00:00Z")};
    // Three Information events at one city make a single cluster in the information colour.
    MapScreen map(events, {}, nullptr);
    map.resize(1000, 800);
    map.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&map));
    ASSERT_TRUE(QTest::qWaitFor([&] { return map.state().shownEvents().size() == 3; }));
    SlippyMapView *view = map.mapView();
    ASSERT_EQ(view->currentClusters().clusters.size(), 1);
    const QPoint tokyo = view->screenPointOf(view->currentClusters().clusters.first()).toPoint();
    for (const auto &[mode, ink] : {std::pair{ColorBlindMode::Default, QColor(Qt::black)},
                                    std::pair{ColorBlindMode::Tritanopia, QColor(Qt::white)}}) {
        map.chooseMode(mode);
        // Once the entrance has played, the disc and its count are drawn at full size.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            // Each poll grabs the view, which paints it, before isAnimating is read.
            view->grab();
            return !view->isAnimating();
        }));
        const QImage image = view->grab().toImage();
        bool found = false;
        // The disc's count must show a pixel of exactly the expected ink within 5 pixels of the
        // cluster's centre.
        for (int dy = -5; dy <= 5 && !found; ++dy)
            for (int dx = -5; dx <= 5 && !found; ++dx)
                found = image.pixelColor(tokyo + QPoint(dx, dy)) == ink;
        EXPECT_TRUE(found) << qPrintable(colorBlindModeName(mode));
    }
}

// The panel has one scroll area: each open category shows all its options, none scrolls on its
// own, a long option carries its whole text as tooltip, and the categories start closed each
// time the panel opens.
TEST_F(MapScreenTest, FilterPanelListsShowAllTheirRowsAndStartClosed) {
    ASSERT_TRUE(waitForFirstFiltering());
    screen->openFilterPanel(true);
    SlidingFilterPanel *panel = screen->filterPanel();
    // The Users category is opened and then read once layout has run.
    panel->setExpanded(FilterCategory::Users, true);
    QListWidget *users = panel->optionList(FilterCategory::Users);
    ASSERT_NE(users, nullptr);
    QCoreApplication::processEvents();
    // The list never scrolls by itself; its height must fit every row of kRowHeight, and each row
    // must be at least 24 pixels high.
    EXPECT_EQ(users->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_GE(users->height(), users->count() * SlidingFilterPanel::kRowHeight);
    for (int row = 0; row < users->count(); ++row) {
        EXPECT_GE(users->visualItemRect(users->item(row)).height(), 24);
        EXPECT_EQ(users->item(row)->toolTip(), users->item(row)->text());
    }
    // Closing and reopening the panel must collapse every category again, so the Users list is
    // hidden.
    screen->openFilterPanel(false);
    screen->openFilterPanel(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel->optionList(FilterCategory::Users)->isVisible());
}

// The option rows take the panel's colour in either theme, whether a category was opened before
// or after the theme changed.
TEST_F(MapScreenTest, FilterOptionRowsFollowTheTheme) {
    ASSERT_TRUE(waitForFirstFiltering());
    screen->openFilterPanel(true);
    SlidingFilterPanel *panel = screen->filterPanel();
    panel->setExpanded(FilterCategory::Users, true);
    // Samples the first row 3 pixels inside its right edge and halfway down, past its text, where
    // only the row's background shows.
    const auto rowColour = [&](FilterCategory category) {
        QListWidget *list = panel->optionList(category);
        QCoreApplication::processEvents();
        const QRect row = list->visualItemRect(list->item(0));
        // The far end of the first row: past its text, where only the row's background shows.
        return list->viewport()->grab().toImage().pixelColor(row.right() - 3, row.center().y());
    };
    // Users is opened before the first theme change, while Severities is opened again after each
    // change. This covers rows made before and after the theme switch, across dark, light and dark
    // again.
    for (const bool dark : {true, false, true}) {
        panel->setDarkMode(dark);
        panel->setExpanded(FilterCategory::Severities, true);
        for (const FilterCategory category : {FilterCategory::Users, FilterCategory::Severities}) {
            const QColor colour = rowColour(category);
            // Dark rows must have lightness below 80; light rows must have lightness above 200.
            if (dark)
                EXPECT_LT(colour.lightness(), 80) << colour.name().toStdString();
            else
                EXPECT_GT(colour.lightness(), 200) << colour.name().toStdString();
        }
    }
}

// Applying the filters or resetting the map plays the clusters' entrance again.
TEST_F(MapScreenTest, ClusterEntrancesPlayAgainAfterFiltersAndReset) {
    ASSERT_TRUE(waitForFirstFiltering());
    SlippyMapView *view = screen->mapView();
    view->grab();
    // The test first waits until the first entrance has finished, so the checks below can see a
    // new one start.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        view->grab();
        return !view->isAnimating();
    }));
    // Applying the selection that is already in place still replays the entrance.
    screen->changeSelection(FilterCategory::Severities,
                            screen->state().selection(FilterCategory::Severities));
    // Each grab paints once before isAnimating is read.
    view->grab();
    EXPECT_TRUE(view->isAnimating());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        view->grab();
        return !view->isAnimating();
    }));
    screen->resetMapView();
    view->grab();
    EXPECT_TRUE(view->isAnimating());
}

// The cluster sheet names each type and puts its count at the right end of the row; a click on
// the map beside the sheets closes them, and so does starting the timelapse.
TEST_F(MapScreenTest, ClusterSheetCountsAtTheRightAndSheetsCloseOnAClickBeside) {
    ASSERT_TRUE(waitForFirstFiltering());
    const QPoint budapest = pointOf(QStringLiteral("b1"));
    QTest::mouseClick(screen->mapView(), Qt::LeftButton, {}, budapest);
    ClusterEventListSheet *sheet = screen->clusterSheet();
    ASSERT_NE(sheet, nullptr);
    QListWidget *rows = sheet->rows();
    QCoreApplication::processEvents();
    const QRect row = rows->visualItemRect(rows->item(1));
    // The row's text must not hold its count of 2, so that count can only come from drawing at the
    // row's right end.
    EXPECT_FALSE(rows->item(1)->text().contains(QLatin1Char('2')));
    const QImage picture = rows->viewport()->grab(row).toImage();
    // The row's background is taken from the middle of its top pixel row.
    const QColor ground = picture.pixelColor(picture.width() / 2, 1);
    bool inkAtRight = false;
    // Ink counts only if a pixel in the rightmost 30 pixels reaches a ratio above 4.0 against that
    // background.
    for (int x = picture.width() - 30; x < picture.width() && !inkAtRight; ++x)
        for (int y = 0; y < picture.height() && !inkAtRight; ++y)
            inkAtRight = contrastOf(picture.pixelColor(x, y), ground) > 4.0;
    EXPECT_TRUE(inkAtRight);

    // Beside the sheet, on the map: the sheets close.
    QTest::mouseClick(screen->mapView(), Qt::LeftButton, {}, QPoint(20, 200));
    EXPECT_EQ(screen->clusterSheet(), nullptr);

    QTest::mouseClick(screen->mapView(), Qt::LeftButton, {}, budapest);
    ASSERT_NE(screen->clusterSheet(), nullptr);
    // Starting the timelapse closes an open cluster sheet.
    screen->timelapse()->findChild<QPushButton *>(QStringLiteral("buttonTimelapse"))->click();
    EXPECT_EQ(screen->clusterSheet(), nullptr);
}
