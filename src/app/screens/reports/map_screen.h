#pragma once

#include "models/event_model.h"
#include "models/object_info_dto.h"
#include "reports/color_scheme.h"
#include "reports/event_filters.h"
#include "widgets/map/cluster_event_sheets.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class ColorBlindModeSelector;
class LegendPanel;
class MapRoundButton;
class MapScreenState;
struct PreparedMap;
class NoltTimelapseSlider;
class QLabel;
class QPushButton;
class SlidingFilterPanel;
class SlippyMapView;
class TileLoader;

// The activity map of one Nolt with its overlays: filter button and panel,
// timelapse, colour mode selector, legend, reset, zoom and export buttons, the
// count of events that are not on the map, the tile attribution, and the cluster
// sheets. Event details are asked of the page, which shows them over the map.
class MapScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFirstFilteringMilliseconds = 500;
    // The attribution wraps beside the legend down to this width, else goes under it.
    static constexpr int kAttributionMinimumWidth = 150;

    // `loader` may be null (basemap only); it is not owned.
    MapScreen(QList<EventModel> events, QList<ObjectInfoDto> objects, TileLoader *loader,
              QWidget *parent = nullptr);
    // A map whose heavy work was done in advance (see PreparedMap).
    MapScreen(std::shared_ptr<PreparedMap> prepared, TileLoader *loader, QWidget *parent = nullptr);
    ~MapScreen() override;

    MapScreenState &state() { return *m_state; }
    SlippyMapView *mapView() const { return m_view; }
    SlidingFilterPanel *filterPanel() const { return m_panel; }
    NoltTimelapseSlider *timelapse() const { return m_timelapse; }
    LegendPanel *legend() const { return m_legend; }
    ColorBlindModeSelector *modeSelector() const { return m_modeSelector; }
    ClusterEventListSheet *clusterSheet() const { return m_clusterSheet; }
    ClusterEventTypeSheet *typeSheet() const { return m_typeSheet; }
    QLabel *attribution() const { return m_attribution; }

    // The operations of the overlays, also used by tests.
    void openFilterPanel(bool open);
    void changeSelection(FilterCategory category, FilterSelection selection);
    void resetFromPanel();
    void resetMapView();
    void chooseMode(ColorBlindMode mode);
    void openClusterSheet(const QList<int> &events);
    void showEventTypeDetails(NoltEventType type);
    void onEventClicked(int event);
    // Closes the sheets (a click beside them, the timelapse starting).
    void closeSheets();
    // Closes the top sheet, else the panel; false when nothing was open.
    bool closeTopOverlay();
    bool hasOpenOverlay() const;
    // The shown events as the export writes them.
    QByteArray exportBytes(bool geoJson) const;

signals:
    // The page shows the details of an event with the given colours.
    void eventDetailsRequested(EventModel event, SeverityColors colors);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    MapScreen(std::unique_ptr<MapScreenState> state, std::shared_ptr<PreparedMap> prepared,
              TileLoader *loader, QWidget *parent);
    void runFirstFiltering();
    void showMapNotice(const QString &text);
    void shownEventsChanged();
    void shownEventsUpdated();
    void layoutOverlays(bool animate);
    void retranslate();
    void applyTheme();
    void refreshStep();
    void updateAttribution();
    void placeAttribution();
    int bottomControlsLeft() const;
    QCoro::Task<> exportEvents(bool geoJson);

    std::unique_ptr<MapScreenState> m_state;
    std::shared_ptr<PreparedMap> m_prepared; // its markers until the first filtering
    QPointer<TileLoader> m_loader;
    SlippyMapView *m_view;
    QPushButton *m_filterButton;
    SlidingFilterPanel *m_panel;
    NoltTimelapseSlider *m_timelapse;
    ColorBlindModeSelector *m_modeSelector;
    LegendPanel *m_legend;
    MapRoundButton *m_reset;
    MapRoundButton *m_zoomIn;
    MapRoundButton *m_zoomOut;
    MapRoundButton *m_export;
    QLabel *m_attribution = nullptr;
    QLabel *m_notOnMap;
    QPointer<ClusterEventListSheet> m_clusterSheet;
    QPointer<ClusterEventTypeSheet> m_typeSheet;
    QTimer m_firstFiltering;
    bool m_offline = false;
};
