/*
 * Holds one map's events and derives the list of events the map shows. The four filter selections
 * go through the filter index in applyFilters, which keeps only timestamped events that pass and
 * leaves their order to EventTimes. While the timelapse runs, its list replaces the filtered one.
 * Each change to the filtered list clears the set of entrance animations already played.
 * PreparedMap::make builds the state, the first filtered list, its markers and their clusters in
 * one call, and stores the list, which runFirstFiltering adopts once.
 */
#include "reports/map_screen_state.h"

#include "map/tile_source.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// A process-wide atomic counter, so every state and every reload gets a distinct key even when
// maps are built on pool threads. Pre-increment makes the first key 1.
quint64 freshTileKey() {
    static std::atomic<quint64> counter{0};
    return ++counter;
}

} // namespace

// m_times, m_filterIndex and m_timelapse are built from m_events after it has been moved in, which
// relies on m_events being declared before them. The timelapse keeps a pointer to m_events, so
// copying is deleted. The light tile template matches m_isDarkMode starting false.
MapScreenState::MapScreenState(QList<EventModel> events, QList<ObjectInfoDto> objects)
    : m_events(std::move(events))
    , m_noltObjects(std::move(objects))
    , m_times(m_events)
    , m_filterIndex(m_events, m_noltObjects)
    , m_tileKey(freshTileKey())
    , m_tileUrlTemplate(TileSource::light().urlTemplate)
    , m_timelapse(&m_events, m_times) {}

void MapScreenState::setCamera(double latitude, double longitude, double zoom) {
    // A single non-finite argument drops the whole call, and the camera keeps its previous value.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || !std::isfinite(zoom))
        return;
    m_camera = {WebMercator::clampLatitude(latitude), WebMercator::wrapLongitude(longitude),
                WebMercator::clampZoom(zoom)};
}

void MapScreenState::reloadTileLayer() {
    m_tileKey = freshTileKey();
}

bool MapScreenState::setDarkMode(bool dark) {
    // Answers false when the theme is unchanged, so the caller can skip reloading the tiles.
    if (dark == m_isDarkMode)
        return false;
    m_isDarkMode = dark;
    m_tileUrlTemplate = TileSource::forTheme(dark).urlTemplate;
    return true;
}

const FilterSelection &MapScreenState::selection(FilterCategory category) const {
    // The category's integer value indexes the four-element array, so every FilterCategory value
    // must lie between 0 and 3.
    return m_selections[int(category)];
}

void MapScreenState::setSelection(FilterCategory category, FilterSelection selection) {
    m_selections[int(category)] = std::move(selection);
    updateFilters();
}

void MapScreenState::resetFilters() {
    for (FilterSelection &selection : m_selections)
        selection = FilterSelection::allSelected();
    updateFilters();
}

void MapScreenState::resetMapView() {
    // The FileTypes selection is left as it is. The list is recomputed here directly, and the
    // camera reset comes before the animations are cleared.
    m_selections[int(FilterCategory::EventTypes)] = FilterSelection::allSelected();
    m_selections[int(FilterCategory::Severities)] = FilterSelection::allSelected();
    m_selections[int(FilterCategory::Users)] = FilterSelection::allSelected();
    m_filteredEvents = applyFilters();
    m_camera = Camera{};
    forgetAnimations();
}

QList<int> MapScreenState::applyFilters() const {
    const EventFilterIndex::Matcher matcher = m_filterIndex.matcher(
        m_selections[int(FilterCategory::EventTypes)],
        m_selections[int(FilterCategory::Severities)], m_selections[int(FilterCategory::Users)],
        m_selections[int(FilterCategory::FileTypes)]);
    QList<int> kept;
    for (qsizetype i = 0; i < m_events.size(); ++i) {
        // Events without a timestamp are dropped before the matcher is asked about them.
        if (m_events[i].timestamp && matcher.passes(i))
            kept.append(int(i));
    }
    m_times.sortNewestFirst(kept, m_events, true);
    return kept;
}

void MapScreenState::updateFilters() {
    m_filteredEvents = applyFilters();
    forgetAnimations();
}

bool MapScreenState::runFirstFiltering() {
    // std::exchange empties the stored list, so it is used at most once. Any later call refilters.
    std::optional<QList<int>> prepared = std::exchange(m_preparedFiltering, std::nullopt);
    const bool startingSelections =
        std::all_of(std::begin(m_selections), std::end(m_selections),
                    [](const FilterSelection &s) { return s == FilterSelection::allSelected(); });
    // If a selection changed before this delayed run, the prepared list no longer matches, so it
    // is computed afresh.
    if (!prepared || !startingSelections) {
        updateFilters();
        return false;
    }
    m_filteredEvents = std::move(*prepared);
    forgetAnimations();
    return true;
}

void MapScreenState::toggleTimelapse() {
    m_timelapse.toggle();
    // On stop the filtered list is recomputed so that it reflects the selections as they are now.
    // Starting leaves it untouched.
    if (!m_timelapse.isRunning())
        m_filteredEvents = applyFilters();
}

void MapScreenState::setTimelapseSliderValue(double value) {
    m_timelapse.setSliderValue(value);
}

const QList<int> &MapScreenState::shownEvents() const {
    // The reference points into one of two members and is only good until that list is reassigned.
    return m_timelapse.isRunning() ? m_timelapse.visibleEvents() : m_filteredEvents;
}

bool MapScreenState::hasMapPosition(const EventModel &event) {
    const Location &l = event.location;
    if (!WebMercator::isValidPosition(l.latitude, l.longitude))
        return false;
    // Only the exact (0, 0) with neither a country nor a city counts as unknown. For example, (0,
    // 0) with a country name is still drawn.
    return !(l.latitude == 0 && l.longitude == 0 && !l.countryName && !l.cityName);
}

int MapScreenState::notOnMapCount() const {
    int count = 0;
    for (int i : shownEvents())
        count += hasMapPosition(m_events[i]) ? 0 : 1;
    return count;
}

QList<ClusterPoint> MapScreenState::clusterPointsOf(const QList<int> &events) const {
    QList<ClusterPoint> points;
    points.reserve(events.size());
    for (int i : events) {
        const EventModel &event = m_events[i];
        if (!hasMapPosition(event))
            continue;
        const QPointF unit = WebMercator::toUnit(event.location.latitude, event.location.longitude);
        // The event index is stored as quint32 so that clusters can be mapped back to m_events.
        points.append({unit.x(), unit.y(), quint32(i), event.severity});
    }
    return points;
}

bool MapScreenState::areCoordinatesClose(double lat1, double lon1, double lat2, double lon2) {
    // The comparison is strict on each axis. A latitude difference of 0.000005 counts as close; a
    // difference of 0.00001 does not.
    return std::abs(lat1 - lat2) < 0.00001 && std::abs(lon1 - lon2) < 0.00001;
}

bool MapScreenState::markAnimated(double latitude, double longitude) {
    // The key is the exact double pair, so positions that differ only slightly count as separate
    // clusters.
    const auto key = std::make_pair(latitude, longitude);
    if (m_animatedClusterPoints.contains(key))
        return false;
    m_animatedClusterPoints.insert(key);
    return true;
}

std::shared_ptr<PreparedMap> PreparedMap::make(QList<QList<EventModel>> pages,
                                               QList<ObjectInfoDto> objects) {
    QList<EventModel> events;
    qsizetype total = 0;
    for (const QList<EventModel> &page : pages)
        total += page.size();
    // Reserving the total up front lets each page be appended without regrowing the list.
    events.reserve(total);
    for (QList<EventModel> &page : pages)
        events.append(std::move(page));
    pages.clear();
    auto prepared = std::make_shared<PreparedMap>();
    prepared->state = std::make_unique<MapScreenState>(std::move(events), std::move(objects));
    MapScreenState &state = *prepared->state;
    QList<int> filtered = state.applyFilters();
    prepared->firstPoints = state.clusterPointsOf(filtered);
    // The clusters are computed at the zoom of a default Camera, which is the camera a new state
    // starts with.
    prepared->firstClusters = EventClusterer::cluster(
        prepared->firstPoints, EventClusterer::levelFor(MapScreenState::Camera{}.zoom));
    // Friend access stores the list so that runFirstFiltering can adopt it instead of filtering
    // again.
    state.m_preparedFiltering = std::move(filtered);
    return prepared;
}
