#pragma once

#include "map/event_clusterer.h"
#include "map/web_mercator.h"
#include "models/event_model.h"
#include "models/object_info_dto.h"
#include "reports/color_scheme.h"
#include "reports/event_filters.h"
#include "reports/event_order.h"
#include "reports/timelapse_model.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

struct PreparedMap;

// The state of the activity map of one Nolt: camera, theme, filter selections,
// colour mode, timelapse and the events shown as markers. Event lists hold
// indices into events(). Used on the user-interface thread.
class MapScreenState {
public:
    struct Camera {
        double latitude = 0;
        double longitude = 0;
        double zoom = 2;
        bool operator==(const Camera &) const = default;
    };

    MapScreenState(QList<EventModel> events, QList<ObjectInfoDto> objects);
    MapScreenState(const MapScreenState &) = delete;
    MapScreenState &operator=(const MapScreenState &) = delete;

    const QList<EventModel> &events() const { return m_events; }
    const QList<ObjectInfoDto> &noltObjects() const { return m_noltObjects; }
    const EventTimes &times() const { return m_times; }
    const EventFilterIndex &filterIndex() const { return m_filterIndex; }

    // Camera: latitude clamped to the projection's range, longitude wrapped, zoom
    // within 0 to 19; non-finite values are ignored.
    const Camera &camera() const { return m_camera; }
    void setCamera(double latitude, double longitude, double zoom);
    void zoomBy(double delta) {
        setCamera(m_camera.latitude, m_camera.longitude, m_camera.zoom + delta);
    }

    // Tile layer identity; a new key makes the layer start afresh.
    quint64 tileKey() const { return m_tileKey; }
    void reloadTileLayer();
    bool isDarkMode() const { return m_isDarkMode; }
    QString tileUrlTemplate() const { return m_tileUrlTemplate; }
    // Follows the theme; true when it changed (the tile template then changed too).
    bool setDarkMode(bool dark);

    bool isFilterPanelOpen = false;

    const FilterSelection &selection(FilterCategory category) const;
    // The panel's change operations: store the selection and apply the filters.
    void setSelection(FilterCategory category, FilterSelection selection);
    // The panel's reset: all four selections.
    void resetFilters();
    // The map's reset button: categories, outcomes and users (not file types),
    // camera back to the start, entrance animations forgotten.
    void resetMapView();

    ColorBlindMode colorBlindMode() const { return m_colorBlindMode; }
    void setColorBlindMode(ColorBlindMode mode) { m_colorBlindMode = mode; }
    SeverityColors colorScheme() const { return SeverityColors::forMode(m_colorBlindMode); }
    QColor timelapseButtonColor(bool isRunning) const {
        return ::timelapseButtonColor(m_colorBlindMode, isRunning);
    }

    // The events that pass the filters, in display order: events without a
    // timestamp dropped; NoltRegistered last; newest first; events whose
    // timestamp cannot be read after the timed ones of their group, in list order.
    QList<int> applyFilters() const;
    // Applies the filters and forgets the entrance animations.
    void updateFilters();
    // The delayed first filtering of a new map. True when it took the list prepared with the
    // map (the selections were still the starting ones), which is what applyFilters() gives.
    bool runFirstFiltering();
    const QList<int> &filteredEvents() const { return m_filteredEvents; }

    // The timelapse; while it runs the map shows its list, and filter changes
    // wait until it stops.
    const TimelapseModel &timelapse() const { return m_timelapse; }
    void toggleTimelapse();
    void setTimelapseSliderValue(double value);

    // The events the map shows now: the timelapse's list while it runs, else
    // the filtered events.
    const QList<int> &shownEvents() const;

    // Events with a position the map can draw: coordinates within ±90° / ±180°,
    // and not the unknown position (0, 0 with neither country nor city).
    static bool hasMapPosition(const EventModel &event);
    // How many of the shown events are not on the map.
    int notOnMapCount() const;
    // The markers of the shown events, for the clusterer (index = event index).
    QList<ClusterPoint> clusterPoints() const { return clusterPointsOf(shownEvents()); }
    QList<ClusterPoint> clusterPointsOf(const QList<int> &events) const;

    static bool areCoordinatesClose(double lat1, double lon1, double lat2, double lon2);

    // Entrance animations already played, by the position of a cluster's first marker.
    bool markAnimated(double latitude, double longitude);
    void forgetAnimations() { m_animatedClusterPoints.clear(); }
    qsizetype animatedCount() const { return m_animatedClusterPoints.size(); }

private:
    friend struct PreparedMap;

    QList<EventModel> m_events;
    QList<ObjectInfoDto> m_noltObjects;
    EventTimes m_times;
    EventFilterIndex m_filterIndex;
    Camera m_camera;
    quint64 m_tileKey;
    bool m_isDarkMode = false;
    QString m_tileUrlTemplate;
    FilterSelection m_selections[4];
    ColorBlindMode m_colorBlindMode = ColorBlindMode::Default;
    QSet<std::pair<double, double>> m_animatedClusterPoints;
    QList<int> m_filteredEvents;
    TimelapseModel m_timelapse;
    std::optional<QList<int>> m_preparedFiltering;
};

// A new map's work that needs no user-interface thread, done in one go wherever make() is
// called (a pool thread, so that the event loop never waits for it): the state with its
// timestamps read and filter index built, the first filtering's list, its markers and their
// clusters at the starting zoom. The results equal what the state computes itself.
struct PreparedMap {
    std::unique_ptr<MapScreenState> state;
    QList<ClusterPoint> firstPoints;
    ClusterLevel firstClusters;

    // The events are the pages as read, in order.
    static std::shared_ptr<PreparedMap> make(QList<QList<EventModel>> pages,
                                             QList<ObjectInfoDto> objects);
};
