/*
 * Tests MapScreenState: which events show after the first filtering and in what order, how filter
 * selections combine, the timelapse replay, camera limits, theme and tile keys, the entrance
 * animation record, and maps prepared in advance from pages of events. Events are built with the
 * ReportEvent builder and checked by their ids, which idsOf reads from the index lists the state
 * returns. Several tests depend on the order of calls: nothing shows until runFirstFiltering,
 * filter changes wait while the timelapse runs, and updateFilters clears the animation record.
 */
#include "presentation/event_display_mapper.h"
#include "report_events.h"
#include "reports/map_screen_state.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Ids = QStringList;

// The list holds indexes into state.events(). An event without an id reads as "?".
Ids idsOf(const MapScreenState &state, const QList<int> &list) {
    Ids ids;
    for (int i : list)
        ids.append(state.events()[i].eventId.value_or(QStringLiteral("?")));
    return ids;
}

Ids shown(const MapScreenState &state) {
    return idsOf(state, state.shownEvents());
}

TEST(MapScreenStateTest, FirstFilteringShowsEveryTimedEvent) {
    MapScreenState state(
        {ReportEvent(QStringLiteral("a")), ReportEvent(QStringLiteral("b")).noTime()}, {});
    // A new state shows nothing until runFirstFiltering. After it, events without a time are left
    // out, so only "a" shows.
    EXPECT_TRUE(state.shownEvents().isEmpty());
    state.runFirstFiltering();
    EXPECT_EQ(shown(state), Ids{QStringLiteral("a")});
}

TEST(MapScreenStateTest, SortsNewestFirstRegisteredLastAndSurvivesBadTimestamps) {
    MapScreenState state(
        {ReportEvent(QStringLiteral("old")).at(QStringLiteral("2024-01-01T00:00:00Z")),
         ReportEvent(QStringLiteral("bad1")).at(QStringLiteral("yesterday")),
         ReportEvent(QStringLiteral("reg"))
             .at(QStringLiteral("2025-01-01T00:00:00Z"))
             .type(NoltEventType::NoltRegistered),
         ReportEvent(QStringLiteral("new")).at(QStringLiteral("2024-06-01T12:00:00+02:00")),
         ReportEvent(QStringLiteral("bad2")).at(QString()),
         ReportEvent(QStringLiteral("mid")).at(QStringLiteral("2024-03-01T00:00:00.5Z")),
         ReportEvent(QStringLiteral("regbad"))
             .at(QStringLiteral("x"))
             .type(NoltEventType::NoltRegistered),
         ReportEvent(QStringLiteral("reg0"))
             .at(QStringLiteral("2020-01-01T00:00:00Z"))
             .type(NoltEventType::NoltRegistered)},
        {});
    state.runFirstFiltering();
    // Timed events come first, newest first, with zone offsets counted and fractional seconds
    // parsed. Events with unparsable or empty times follow in input order. Registered events come
    // last, newest first among themselves, with the unparsable one at the very end.
    EXPECT_EQ(shown(state), (Ids{"new", "mid", "old", "bad1", "bad2", "reg", "reg0", "regbad"}));
}

struct FilterCase {
    const char *name;
    FilterCategory category;
    std::vector<std::pair<FilterOption, bool>> toggles; // applied in turn to the selection
    Ids expected;
};

class MapFilterTest : public ::testing::TestWithParam<FilterCase> {};

// e1..e6 newest first: the expected lists read in that order.
QList<EventModel> filterEvents() {
    // e2's user is literally "All" and e4's is "Status unknown", both of which collide with option
    // texts. e3 has no user and refers to an object missing from the object list, and e6 has no
    // object at all.
    return {ReportEvent(QStringLiteral("e1"))
                .at(QStringLiteral("2024-01-06T00:00:00Z"))
                .type(NoltEventType::NoltDownload)
                .user(QStringLiteral("ann@x.org"))
                .object("o1"),
            ReportEvent(QStringLiteral("e2"))
                .at(QStringLiteral("2024-01-05T00:00:00Z"))
                .type(NoltEventType::KeyAccess)
                .severity(NoltEventSeverity::Warning)
                .user(QStringLiteral("All"))
                .object("o2"),
            ReportEvent(QStringLiteral("e3"))
                .at(QStringLiteral("2024-01-04T00:00:00Z"))
                .type(NoltEventType::NoltCreated)
                .user(std::nullopt)
                .object("missing"),
            ReportEvent(QStringLiteral("e4"))
                .at(QStringLiteral("2024-01-03T00:00:00Z"))
                .type(NoltEventType::CounterUpdate)
                .severity(NoltEventSeverity::Error)
                .user(QStringLiteral("Status unknown"))
                .object("o1"),
            ReportEvent(QStringLiteral("e5"))
                .at(QStringLiteral("2024-01-02T00:00:00Z"))
                .type(NoltEventType::NoltDownload)
                .user(QStringLiteral("bob@x.org"))
                .object("o3"),
            ReportEvent(QStringLiteral("e6"))
                .at(QStringLiteral("2024-01-01T00:00:00Z"))
                .type(NoltEventType::NoltAccess)
                .user(QStringLiteral("ann@x.org"))};
}

QList<ObjectInfoDto> filterObjects() {
    // o1's type has surrounding spaces, which matching ignores (the options and cases use
    // "application/pdf"). o3's type is the literal text "Unknown".
    return {reportObject("o1", QStringLiteral(" application/pdf ")),
            reportObject("o2", QStringLiteral("image/png")),
            reportObject("o3", QStringLiteral("Unknown"))};
}

// Starts from the category's current selection and applies each toggle in turn, so every case is a
// sequence of clicks.
TEST_P(MapFilterTest, Applies) {
    const FilterCase &c = GetParam();
    MapScreenState state(filterEvents(), filterObjects());
    FilterSelection selection = state.selection(c.category);
    for (const auto &[option, ticked] : c.toggles)
        selection = selection.toggled(c.category, option, ticked);
    state.setSelection(c.category, selection);
    EXPECT_EQ(shown(state), c.expected);
}

const FilterOption kAll = FilterOption::all();
FilterOption v(const char *key) {
    return FilterOption::value(QString::fromUtf8(key));
}

// Ticking a value while "all" is on changes nothing for event types. For file types the tick
// replaces "all", and ticking "all" again clears the earlier choices. Unclassified gathers
// NoltCreated and CounterUpdate (e3, e4). A user named "All" or "Status unknown" matches only that
// name. Events with no object, or with an unlisted one, pass as file type Unknown alongside o3's
// literal "Unknown".
INSTANTIATE_TEST_SUITE_P(
    Cases, MapFilterTest,
    ::testing::Values(
        FilterCase{"OutcomeAllUnticked", FilterCategory::Severities, {{kAll, false}}, {}},
        FilterCase{"OutcomeRefusedOnly",
                   FilterCategory::Severities,
                   {{v("labelDenialSuccessful"), true}, {kAll, false}},
                   {"e2"}},
        FilterCase{"AllPlusDownloadChangesNothing",
                   FilterCategory::EventTypes,
                   {{v("labelNoltDownload"), true}},
                   {"e1", "e2", "e3", "e4", "e5", "e6"}},
        FilterCase{"DownloadOnly",
                   FilterCategory::EventTypes,
                   {{v("labelNoltDownload"), true}, {kAll, false}},
                   {"e1", "e5"}},
        FilterCase{"UnclassifiedTypesFilterTogether",
                   FilterCategory::EventTypes,
                   {{kAll, false}, {v("labelUnclassified"), true}},
                   {"e3", "e4"}},
        FilterCase{"UserNamedAllIsJustThatUser",
                   FilterCategory::Users,
                   {{kAll, false}, {v("All"), true}},
                   {"e2"}},
        FilterCase{"UserNamedLikeTheNoUserOptionIsJustThatUser",
                   FilterCategory::Users,
                   {{kAll, false}, {v("Status unknown"), true}},
                   {"e4"}},
        FilterCase{"NoUserOption",
                   FilterCategory::Users,
                   {{kAll, false}, {FilterOption::missing(), true}},
                   {"e3"}},
        FilterCase{"FileTypeTickEndsAll",
                   FilterCategory::FileTypes,
                   {{v("application/pdf"), true}},
                   {"e1", "e4"}},
        FilterCase{"MissingObjectPassesAsUnknown",
                   FilterCategory::FileTypes,
                   {{v("Unknown"), true}},
                   {"e3", "e5", "e6"}},
        FilterCase{"FileTypeAllAgainClearsChoices",
                   FilterCategory::FileTypes,
                   {{v("image/png"), true}, {kAll, true}},
                   {"e1", "e2", "e3", "e4", "e5", "e6"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MapScreenStateTest, OptionsListDistinctValuesInFirstOccurrenceOrder) {
    MapScreenState state(filterEvents(), filterObjects());
    const EventFilterIndex &index = state.filterIndex();
    // After "all", each distinct option appears where it is first used. For event types that is
    // e1's download, e2's key access shown as file unlocked, e3 unclassified (e4 repeats it) and
    // e6 opened. Users include the no-user option at e3's place.
    EXPECT_EQ(index.options(FilterCategory::EventTypes),
              (QList<FilterOption>{kAll, v("labelNoltDownload"), v("labelFileUnlocked"),
                                   v("labelUnclassified"), v("labelNoltOpened")}));
    EXPECT_EQ(index.options(FilterCategory::Users),
              (QList<FilterOption>{kAll, v("ann@x.org"), v("All"), FilterOption::missing(),
                                   v("Status unknown"), v("bob@x.org")}));
    EXPECT_EQ(index.options(FilterCategory::FileTypes),
              (QList<FilterOption>{kAll, v("application/pdf"), v("image/png"), v("Unknown")}));
    EXPECT_EQ(index.options(FilterCategory::Severities),
              (QList<FilterOption>{kAll, v("labelAccessSuccessful"), v("labelDenialSuccessful")}));
}

// Overrides one label so that option texts follow the installed texts while selections keep
// matching by key.
class TranslatedTexts : public EnglishEventLabelTexts {
public:
    QString labelNoltDownload() const override { return QStringLiteral("Descarga de NOLT"); }
};

TEST(MapScreenStateTest, SelectionsHoldKeysWhileOptionsShowTheCurrentLanguage) {
    MapScreenState state(filterEvents(), filterObjects());
    const FilterSelection downloads =
        FilterSelection::allSelected()
            .toggled(FilterCategory::EventTypes, v("labelNoltDownload"), true)
            .toggled(FilterCategory::EventTypes, kAll, false);
    state.setSelection(FilterCategory::EventTypes, downloads);
    // Texts are installed globally, so the test puts back the defaults with nullptr at its end.
    EventDisplayMapper::setTexts(std::make_shared<TranslatedTexts>());
    EXPECT_EQ(filterOptionText(FilterCategory::EventTypes, v("labelNoltDownload")),
              QStringLiteral("Descarga de NOLT"));
    // Reapplying the filters after the language change still shows e1 and e5, because the
    // selection holds the key labelNoltDownload, not its text.
    state.updateFilters();
    EXPECT_EQ(shown(state), (Ids{"e1", "e5"}));
    EventDisplayMapper::setTexts(nullptr);
}

TEST(MapScreenStateTest, ResetButtonKeepsFileTypesAndPanelResetClearsAll) {
    MapScreenState state(filterEvents(), filterObjects());
    state.setSelection(FilterCategory::FileTypes,
                       state.selection(FilterCategory::FileTypes)
                           .toggled(FilterCategory::FileTypes, v("image/png"), true));
    state.setSelection(FilterCategory::Severities, FilterSelection::none());
    state.setCamera(40, 20, 7);
    state.markAnimated(1, 2);
    // resetMapView clears the camera and the animation record and resets every category except
    // file types. The png choice stays, so only e2 shows, while the severity selection of none is
    // lifted. resetFilters then clears file types too.
    state.resetMapView();
    EXPECT_EQ(shown(state), Ids{"e2"});
    EXPECT_EQ(state.camera(), MapScreenState::Camera{});
    EXPECT_EQ(state.animatedCount(), 0);
    state.resetFilters();
    EXPECT_EQ(shown(state).size(), 6);
    EXPECT_TRUE(state.selection(FilterCategory::FileTypes).all);
}

QList<EventModel> timelapseEvents() {
    // Newest first, as some servers answer; one event without a timestamp.
    QList<EventModel> events;
    for (int i = 6; i >= 1; --i)
        events.append(ReportEvent(QStringLiteral("t%1").arg(i))
                          .at(QStringLiteral("2024-01-0%1T00:00:00Z").arg(i)));
    // Built t6 down to t1, then "none" is inserted at index 2, giving t6, t5, none, t4, t3, t2,
    // t1.
    events.insert(2, ReportEvent(QStringLiteral("none")).noTime());
    return events;
}

TEST(TimelapseTest, ReplaysInTimeOrderWithUntimedEventsInTheirPlaces) {
    MapScreenState state(timelapseEvents(), {});
    state.runFirstFiltering();
    state.toggleTimelapse();
    // Seven events, so the slider runs from 0 to 7, and a value v shows positions 0 to floor(v): 0
    // shows one event, 2.5 shows three, 6.9 shows seven. The untimed event stays at index 2, where
    // it was in the input, and the timed events fill the other places in time order.
    EXPECT_DOUBLE_EQ(state.timelapse().sliderMaximum(), 7);
    EXPECT_EQ(shown(state), Ids{"t1"});
    EXPECT_EQ(state.timelapse().positionText(),
              QStringLiteral("Showing events up to: 2024-01-01T00:00:00Z"));
    state.setTimelapseSliderValue(2.5);
    EXPECT_EQ(shown(state), (Ids{"t1", "t2", "none"}));
    EXPECT_EQ(state.timelapse().positionText(),
              QStringLiteral("Showing events up to: Unknown Date"));
    state.setTimelapseSliderValue(6.9);
    EXPECT_EQ(shown(state).size(), 7);
    state.setTimelapseSliderValue(3);
    state.setTimelapseSliderValue(7.0);
    // The slider's end shows everything, not the previous position's list.
    EXPECT_EQ(shown(state).size(), 7);
    EXPECT_EQ(state.timelapse().positionText(), QStringLiteral("Showing events up to: All Time"));
}

TEST(TimelapseTest, FilterChangesAndResetsWaitUntilItStops) {
    MapScreenState state(timelapseEvents(), {});
    state.toggleTimelapse(); // before the delayed first filtering
    // While the timelapse runs, selection changes and map-view resets leave the list at t1.
    // Stopping it applies the held selection of no severities, so nothing shows. resetFilters then
    // brings back the six timed events, newest first, without the untimed one.
    state.runFirstFiltering();
    EXPECT_EQ(shown(state), Ids{"t1"});
    state.setSelection(FilterCategory::Severities, FilterSelection::none());
    state.resetMapView();
    state.setSelection(FilterCategory::Severities, FilterSelection::none());
    EXPECT_EQ(shown(state), Ids{"t1"});
    state.toggleTimelapse();
    EXPECT_TRUE(shown(state).isEmpty());
    state.resetFilters();
    EXPECT_EQ(shown(state), (Ids{"t6", "t5", "t4", "t3", "t2", "t1"}));
}

TEST(TimelapseTest, NoEventsReadsAllTime) {
    MapScreenState state({}, {});
    state.toggleTimelapse();
    EXPECT_TRUE(shown(state).isEmpty());
    // With no events, any slider position formats as All Time.
    EXPECT_EQ(state.timelapse().formatEventDate(0), QStringLiteral("All Time"));
}

TEST(TimelapseTest, ButtonColourFollowsTheModeAtEightyPercentWhileStopped) {
    const std::pair<ColorBlindMode, QRgb> cases[] = {{ColorBlindMode::Default, 0xFF2D567A},
                                                     {ColorBlindMode::Deuteranopia, 0xFF2D5C85},
                                                     {ColorBlindMode::Protanopia, 0xFF2C5A88},
                                                     {ColorBlindMode::Tritanopia, 0xFF3A667C}};
    MapScreenState state({}, {});
    for (const auto &[mode, rgba] : cases) {
        state.setColorBlindMode(mode);
        EXPECT_EQ(state.timelapseButtonColor(true).rgba(), rgba);
        // The stopped colour keeps the RGB and sets alpha to 0xCC, which is 204 of 255, or 80%.
        EXPECT_EQ(state.timelapseButtonColor(false).rgba(), (rgba & 0x00FFFFFF) | 0xCC000000);
    }
}

TEST(MapScreenStateTest, CameraIsClampedAndBadValuesIgnored) {
    MapScreenState state({}, {});
    // Latitude 89 clamps to the projection limit, longitude 540 wraps to -180 (540 - 720), and
    // zoom 30 clamps to 19.
    state.setCamera(89, 540, 30);
    EXPECT_DOUBLE_EQ(state.camera().latitude, WebMercator::kMaxLatitude);
    EXPECT_DOUBLE_EQ(state.camera().longitude, -180);
    EXPECT_DOUBLE_EQ(state.camera().zoom, 19);
    // A NaN latitude throws out the whole call, so the zoom stays 19 and doesn't become 3.
    state.setCamera(std::nan(""), 0, 3);
    EXPECT_DOUBLE_EQ(state.camera().zoom, 19);
    // zoomBy is relative: 19 - 25 clamps to 0.
    state.zoomBy(-25);
    EXPECT_DOUBLE_EQ(state.camera().zoom, 0);
}

TEST(MapScreenStateTest, ThemeSwitchesTheTileTemplateAndReloadGivesAFreshKey) {
    MapScreenState state({}, {});
    const QString light = state.tileUrlTemplate();
    // setDarkMode answers whether the mode changed, so setting the same mode again answers false.
    EXPECT_TRUE(state.setDarkMode(true));
    EXPECT_FALSE(state.setDarkMode(true));
    EXPECT_NE(state.tileUrlTemplate(), light);
    const quint64 key = state.tileKey();
    // Reloading gives a new tile key even though the template is unchanged.
    state.reloadTileLayer();
    EXPECT_NE(state.tileKey(), key);
}

TEST(MapScreenStateTest, CoordinatesAreCloseBelowOneHundredThousandthOfADegree) {
    // Both differences must be below 0.00001 degrees: 0.000005 passes and exactly 0.00001 fails. A
    // NaN coordinate is not close to anything.
    EXPECT_TRUE(MapScreenState::areCoordinatesClose(10, 20, 10.000005, 20.000005));
    EXPECT_FALSE(MapScreenState::areCoordinatesClose(0, 0, 0.00001, 0.00001));
    EXPECT_FALSE(MapScreenState::areCoordinatesClose(std::nan(""), 20, 10, 20));
}

TEST(MapScreenStateTest, EntranceAnimationPlaysOncePerPositionUntilFiltersApply) {
    MapScreenState state(filterEvents(), {});
    // markAnimated answers true only the first time for a position. updateFilters forgets the
    // record, so the animation plays again.
    EXPECT_TRUE(state.markAnimated(1, 2));
    EXPECT_FALSE(state.markAnimated(1, 2));
    state.updateFilters();
    EXPECT_TRUE(state.markAnimated(1, 2));
}

// Events in a few cities with mixed types, outcomes, users and times, some without a time.
QList<EventModel> mixedEvents(int count) {
    // Four base places. Each event moves by (i mod 7) times 0.3 degrees of latitude and by minus
    // (i mod 5) times 0.4 of longitude, so points spread around each place.
    const double places[][2] = {{47.5, 19.04}, {40.42, -3.7}, {35.68, 139.69}, {-33.87, 151.21}};
    QList<EventModel> events;
    for (int i = 0; i < count; ++i) {
        const auto &place = places[i % 4];
        ReportEvent event(QString::number(i));
        // Month is 1 + i mod 12 and day is 1 + 7i mod 28, zero-padded. Every ninth event from 0 is
        // registered, every third is a warning, and six users cycle. Every thirteenth event
        // replaces its time with unparsable text.
        event.place(place[0] + (i % 7) * 0.3, place[1] - (i % 5) * 0.4)
            .at(QStringLiteral("2024-%1-%2T10:00:00Z")
                    .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                    .arg(1 + (i * 7) % 28, 2, 10, QLatin1Char('0')))
            .type(i % 9 == 0 ? NoltEventType::NoltRegistered : NoltEventType::NoltDownload)
            .severity(i % 3 ? NoltEventSeverity::Information : NoltEventSeverity::Warning)
            .user(QStringLiteral("user%1").arg(i % 6));
        if (i % 13 == 0)
            event.at(QStringLiteral("not a time"));
        events.append(event);
    }
    return events;
}

// Compares two cluster levels field by field. ASSERT on the sizes returns early, so the loop never
// indexes past the shorter list.
void expectSameClusters(const ClusterLevel &a, const ClusterLevel &b) {
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.members, b.members);
    ASSERT_EQ(a.clusters.size(), b.clusters.size());
    for (qsizetype i = 0; i < a.clusters.size(); ++i) {
        EXPECT_EQ(a.clusters[i].x, b.clusters[i].x);
        EXPECT_EQ(a.clusters[i].y, b.clusters[i].y);
        EXPECT_EQ(a.clusters[i].firstMember, b.clusters[i].firstMember);
        EXPECT_EQ(a.clusters[i].memberCount, b.clusters[i].memberCount);
        EXPECT_EQ(a.clusters[i].tone, b.clusters[i].tone);
    }
}

TEST(MapScreenStateTest, APreparedMapEqualsTheMapBuiltOnTheSpot) {
    const QList<EventModel> events = mixedEvents(600);
    // 600 events split into pages of 250, 250 and 100. Matching state.events() against the full
    // list checks that the pages are joined in order.
    QList<QList<EventModel>> pages{events.mid(0, 250), events.mid(250, 250), events.mid(500)};
    const std::shared_ptr<PreparedMap> prepared = PreparedMap::make(pages, {});
    MapScreenState &state = *prepared->state;
    EXPECT_EQ(state.events(), events);
    MapScreenState here(events, {});
    here.runFirstFiltering();
    // With no change before it, runFirstFiltering answers true and the prepared list stands. The
    // first clusters must then match a clusterer given the same points at the starting zoom.
    EXPECT_TRUE(state.runFirstFiltering());
    EXPECT_EQ(state.filteredEvents(), here.filteredEvents());
    const QList<ClusterPoint> points = here.clusterPoints();
    ASSERT_EQ(prepared->firstPoints.size(), points.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
        EXPECT_EQ(prepared->firstPoints[i].index, points[i].index);
        EXPECT_EQ(prepared->firstPoints[i].x, points[i].x);
        EXPECT_EQ(prepared->firstPoints[i].y, points[i].y);
    }
    EventClusterer clusterer;
    clusterer.setPoints(points);
    expectSameClusters(prepared->firstClusters, clusterer.clustersAt(state.camera().zoom));
}

TEST(MapScreenStateTest, APreparedListGivesWayToSelectionsMadeBeforeTheFirstFiltering) {
    const std::shared_ptr<PreparedMap> prepared = PreparedMap::make({mixedEvents(60)}, {});
    MapScreenState &state = *prepared->state;
    // This selection comes before the first filtering and filters at once, so the prepared list no
    // longer applies. runFirstFiltering answers false and keeps the selection's list, which equals
    // a fresh applyFilters.
    state.setSelection(
        FilterCategory::Severities,
        FilterSelection::allSelected()
            .toggled(FilterCategory::Severities,
                     FilterOption::value(eventOutcomeKey(NoltEventSeverity::Warning)), true)
            .toggled(FilterCategory::Severities, kAll, false));
    const QList<int> warnings = state.filteredEvents();
    // mixedEvents(60) makes every third event a warning, so this list can't be empty.
    ASSERT_FALSE(warnings.isEmpty());
    EXPECT_FALSE(state.runFirstFiltering());
    EXPECT_EQ(state.filteredEvents(), warnings);
    EXPECT_EQ(state.filteredEvents(), state.applyFilters());
}

} // namespace
