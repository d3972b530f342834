/*
 * Lays a slippy map view under floating controls and positions every control by hand, with no
 * layout manager. The state lives in one MapScreenState shared by the view, timelapse, filter
 * panel and sheets. The screen changes that state in answer to their signals and then tells the
 * view and overlays to refresh. layoutOverlays and placeAttribution recompute all positions on
 * each resize, panel toggle or change of shown events. The first filtering waits for a half-second
 * timer, and refreshStep rechecks the theme and tile source after show, palette, style and
 * language changes. The sheets are held in QPointers, so deleting a sheet leaves its pointer null.
 */
#include "screens/reports/map_screen.h"

#include "l10n/s.h"
#include "map/tile_loader.h"
#include "platform/dialogs.h"
#include "platform/network_connectivity.h"
#include "reports/event_exporter.h"
#include "reports/map_screen_state.h"
#include "shell/guarded_zone.h"
#include "widgets/map/cluster_event_sheets.h"
#include "widgets/map/event_symbols.h"
#include "widgets/map/legend_panel.h"
#include "widgets/map/map_controls.h"
#include "widgets/map/nolt_timelapse_slider.h"
#include "widgets/map/sliding_filter_panel.h"
#include "widgets/map/slippy_map_view.h"
#include "widgets/snack_bar.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPropertyAnimation>
#include <QPushButton>

#include <algorithm>
#include <cstdio>

namespace {

// Writes one line to stdout and flushes it, so the line appears at once even when stdout is
// buffered.
void say(const QString &line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

void moveTo(QWidget *widget, QPoint target, bool animate) {
    // A widget that is hidden or already in place jumps straight to the target; only a visible
    // widget that is actually moving slides there.
    if (!animate || !widget->isVisible() || widget->pos() == target) {
        widget->move(target);
        return;
    }
    // The animation is parented to the widget and deletes itself when it stops, so nothing has to
    // clean it up.
    auto *animation = new QPropertyAnimation(widget, "pos", widget);
    animation->setDuration(300);
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// How far the zoom and mode buttons stand from the map's right edge: beside the filter panel
// while it is open, so that the legend keeps room on a narrow map.
int columnMargin(bool panelOpen) {
    // With the panel open, the column sits kSlotWidth - 20 from the right edge: the panel's
    // visible width (kSlotWidth - 30) plus a 10-pixel gap. With the panel closed it sits 10 from
    // the edge.
    return panelOpen ? SlidingFilterPanel::kSlotWidth - 30 + 10 : 10;
}

bool paletteIsDark(const QWidget *widget) {
    // The palette counts as dark when the window colour's lightness is below one half.
    return widget->palette().color(QPalette::Window).lightnessF() < 0.5;
}

} // namespace

// Builds fresh state from the lists and passes no prepared data, so the first filtering clusters
// the events here.
MapScreen::MapScreen(QList<EventModel> events, QList<ObjectInfoDto> objects, TileLoader *loader,
                     QWidget *parent)
    : MapScreen(std::make_unique<MapScreenState>(std::move(events), std::move(objects)), nullptr,
                loader, parent) {}

// The prepared state is moved out, but the prepared object itself is kept for its precomputed
// markers.
MapScreen::MapScreen(std::shared_ptr<PreparedMap> prepared, TileLoader *loader, QWidget *parent)
    : MapScreen(std::move(prepared->state), prepared, loader, parent) {}

MapScreen::MapScreen(std::unique_ptr<MapScreenState> state, std::shared_ptr<PreparedMap> prepared,
                     TileLoader *loader, QWidget *parent)
    : QWidget(parent)
    , m_state(std::move(state))
    , m_prepared(std::move(prepared))
    , m_loader(loader) {
    setObjectName(QStringLiteral("mapScreen"));
    setMinimumSize(300, 300);
    // The view and the other overlays hold references to m_state rather than copies.
    m_view = new SlippyMapView(*m_state, loader, this);
    connect(m_view, &SlippyMapView::clusterClicked, this, &MapScreen::openClusterSheet);
    // The filter lets a press on the map close the open sheets before the view sees it.
    m_view->installEventFilter(this);
    connect(m_view, &SlippyMapView::markerClicked, this, &MapScreen::onEventClicked);

    m_timelapse = new NoltTimelapseSlider(*m_state, this);
    // Each change in the timelapse's visible events recomputes the markers and refreshes the
    // overlays.
    connect(m_timelapse, &NoltTimelapseSlider::visibleEventsChanged, this,
            &MapScreen::shownEventsChanged);
    // Starting (or stopping) the timelapse changes what the sheets list: they close.
    connect(m_timelapse, &NoltTimelapseSlider::toggled, this, &MapScreen::closeSheets);

    m_filterButton = new QPushButton(this);
    m_filterButton->setObjectName(QStringLiteral("buttonFilters"));
    m_filterButton->setFixedHeight(36);
    m_filterButton->setStyleSheet(
        QStringLiteral("QPushButton { min-width: 0; min-height: 36px; max-height: 36px;"
                       " padding: 0 14px; }"));
    // The button opens the panel and is hidden while the panel stays open.
    connect(m_filterButton, &QPushButton::clicked, this, [this] { openFilterPanel(true); });

    m_reset = new MapRoundButton(QStringLiteral("reset"), QStringLiteral("buttonResetMap"), this);
    connect(m_reset, &QToolButton::clicked, this, &MapScreen::resetMapView);
    m_zoomIn = new MapRoundButton(QStringLiteral("plus"), QStringLiteral("buttonZoomIn"), this);
    // Each press zooms one step, and the view is told its camera moved so it redraws.
    connect(m_zoomIn, &QToolButton::clicked, this, [this] {
        m_state->zoomBy(1);
        m_view->cameraChanged();
    });
    m_zoomOut = new MapRoundButton(QStringLiteral("minus"), QStringLiteral("buttonZoomOut"), this);
    connect(m_zoomOut, &QToolButton::clicked, this, [this] {
        m_state->zoomBy(-1);
        m_view->cameraChanged();
    });
    m_export = new MapRoundButton(QStringLiteral("export"), QStringLiteral("buttonExport"), this);
    // InstantPopup opens the menu on any press; retranslate fills in the menu entries.
    m_export->setPopupMode(QToolButton::InstantPopup);
    auto *exportMenu = new QMenu(m_export);
    m_export->setMenu(exportMenu);

    m_modeSelector = new ColorBlindModeSelector(this);
    connect(m_modeSelector, &ColorBlindModeSelector::modeChosen, this, &MapScreen::chooseMode);
    m_legend = new LegendPanel(this);
    m_legend->installEventFilter(this); // the attribution follows its width and height

    m_notOnMap = new QLabel(this);
    m_notOnMap->setObjectName(QStringLiteral("labelNotOnMap"));
    m_notOnMap->setTextFormat(Qt::PlainText);
    m_notOnMap->setStyleSheet(QStringLiteral(
        "color: white; background: rgba(0, 0, 0, 150); border-radius: 4px; padding: 2px 6px;"));
    m_attribution = new QLabel(this);
    m_attribution->setObjectName(QStringLiteral("labelAttribution"));
    m_attribution->setTextFormat(Qt::PlainText);
    m_attribution->setStyleSheet(QStringLiteral("color: #202020; background: rgba(255, 255, 255, "
                                                "200); padding: 1px 4px; font-size: 11px;"));

    m_panel = new SlidingFilterPanel(*m_state, this);
    m_panel->hide();
    connect(m_panel, &SlidingFilterPanel::selectionChanged, this, &MapScreen::changeSelection);
    connect(m_panel, &SlidingFilterPanel::closeRequested, this, [this] { openFilterPanel(false); });
    connect(m_panel, &SlidingFilterPanel::resetRequested, this, &MapScreen::resetFromPanel);

    if (m_loader) {
        // The tile source follows the current theme; going offline or back online rewrites the
        // attribution.
        m_loader->setSource(TileSource::forTheme(m_state->isDarkMode()));
        connect(m_loader, &TileLoader::offlineChanged, this, [this](bool offline) {
            m_offline = offline;
            updateAttribution();
        });
    }

    // The first filtering, half a second after the map appears.
    m_firstFiltering.setSingleShot(true);
    // The half-second delay is kFirstFilteringMilliseconds.
    m_firstFiltering.setInterval(kFirstFilteringMilliseconds);
    connect(&m_firstFiltering, &QTimer::timeout, this, &MapScreen::runFirstFiltering);
    m_firstFiltering.start();

    // The theme is applied first and the texts set next; only then are the markers drawn for the
    // first time.
    applyTheme();
    retranslate();
    shownEventsChanged();
}

MapScreen::~MapScreen() {
    // The loader is not owned and is held in a QPointer, so a destroyed loader is skipped rather
    // than called.
    if (m_loader)
        m_loader->cancelAll();
}

void MapScreen::runFirstFiltering() {
    // Moving m_prepared out means its precomputed markers are used at most once, and m_prepared is
    // null afterwards.
    const std::shared_ptr<PreparedMap> prepared = std::move(m_prepared);
    // The prepared markers are used only when the first filtering returns true, prepared data
    // exists and no timelapse is running. In every other case the view recomputes them from the
    // state.
    if (m_state->runFirstFiltering() && prepared && !m_state->timelapse().isRunning()) {
        // The markers and clusters made with the list: the same as clustering it here.
        m_view->eventsChanged(std::move(prepared->firstPoints), std::move(prepared->firstClusters));
        shownEventsUpdated();
        return;
    }
    shownEventsChanged();
}

void MapScreen::shownEventsChanged() {
    // shownEventsChanged recomputes the view's markers; shownEventsUpdated refreshes only the
    // overlays that depend on them.
    m_view->eventsChanged();
    shownEventsUpdated();
}

void MapScreen::shownEventsUpdated() {
    const int missing = m_state->notOnMapCount();
    // The count label is hidden when every event is on the map.
    m_notOnMap->setVisible(missing > 0);
    m_notOnMap->setText(S::labelEventsNotOnMap(missing));
    m_notOnMap->adjustSize();
    m_timelapse->refresh();
    layoutOverlays(false);
}

void MapScreen::openFilterPanel(bool open) {
    // The flag is set first because layoutOverlays and hasOpenOverlay read it.
    m_state->isFilterPanelOpen = open;
    if (open) {
        // The categories start closed each time the panel opens.
        m_panel->collapseAll();
        m_panel->refresh();
        // The panel starts just past the right edge and is shown before layoutOverlays(true), so
        // moveTo slides it in; closing hides it at once, with no slide.
        m_panel->move(width(), 0);
        m_panel->show();
        m_panel->raise();
    } else {
        m_panel->hide();
    }
    m_filterButton->setVisible(!open);
    layoutOverlays(true);
}

void MapScreen::changeSelection(FilterCategory category, FilterSelection selection) {
    // The new selection is stored, the panel is redrawn to show it, and the markers are
    // recomputed.
    m_state->setSelection(category, std::move(selection));
    m_panel->refresh();
    shownEventsChanged();
}

void MapScreen::resetFromPanel() {
    m_state->resetFilters();
    m_panel->refresh();
    shownEventsChanged();
    showMapNotice(S::labelFiltersResetSuccess());
}

void MapScreen::resetMapView() {
    // After the state is reset, the panel, camera and markers all follow it, and the notice
    // confirms the reset.
    m_state->resetMapView();
    m_panel->refresh();
    m_view->cameraChanged();
    shownEventsChanged();
    showMapNotice(S::labelFiltersReset());
}

void MapScreen::chooseMode(ColorBlindMode mode) {
    // The mode is stored first; the selector, legend, timelapse and view then show the new
    // colours.
    m_state->setColorBlindMode(mode);
    m_modeSelector->setMode(mode);
    m_legend->setScheme(m_state->colorScheme(), m_state->isDarkMode());
    m_timelapse->refresh();
    m_view->update();
}

void MapScreen::openClusterSheet(const QList<int> &events) {
    // A new cluster sheet replaces both open sheets, since a type sheet belongs to the cluster
    // sheet it was opened from.
    delete m_typeSheet;
    delete m_clusterSheet;
    m_clusterSheet = new ClusterEventListSheet(*m_state, events, this);
    connect(m_clusterSheet, &ClusterEventListSheet::typeChosen, this,
            &MapScreen::showEventTypeDetails);
    m_clusterSheet->show();
    layoutOverlays(false);
}

void MapScreen::showEventTypeDetails(NoltEventType type) {
    // A type sheet can only be opened from an existing cluster sheet, whose events it lists.
    if (!m_clusterSheet)
        return;
    delete m_typeSheet;
    m_typeSheet = new ClusterEventTypeSheet(*m_state, m_clusterSheet->events(), type, this);
    connect(m_typeSheet, &ClusterEventTypeSheet::backRequested, this, [this] {
        // deleteLater is needed because the signal comes from the sheet itself, and deleting it
        // here would destroy the sender while it is still emitting. The pointer is cleared at once
        // so the sheet counts as closed.
        m_typeSheet->deleteLater();
        m_typeSheet = nullptr;
    });
    connect(m_typeSheet, &ClusterEventTypeSheet::eventChosen, this, [this](int event) {
        // Details from a sheet use the default colours whatever the mode.
        emit eventDetailsRequested(m_state->events()[event],
                                   SeverityColors::forMode(ColorBlindMode::Default));
    });
    m_typeSheet->show();
    layoutOverlays(false);
}

void MapScreen::onEventClicked(int event) {
    const EventModel &model = m_state->events()[event];
    // An event missing its ID or its timestamp is reported on stdout, and no details are requested
    // for it.
    if (!model.eventId || !model.timestamp) {
        say(QStringLiteral("Error: Missing required event details."));
        return;
    }
    // A click on a marker uses the current colour scheme, unlike details opened from a sheet.
    emit eventDetailsRequested(model, m_state->colorScheme());
}

void MapScreen::closeSheets() {
    // Deleting through a QPointer that is already null does nothing, so either sheet may be
    // missing.
    delete m_typeSheet;
    delete m_clusterSheet;
    layoutOverlays(false);
}

// Closes one overlay per call: the type sheet, then the cluster sheet, then the panel. With all
// three open, three presses of Escape close them in that order.
bool MapScreen::closeTopOverlay() {
    if (m_typeSheet) {
        // This does not relayout; keyPressEvent does it after a successful close.
        delete m_typeSheet;
        return true;
    }
    if (m_clusterSheet) {
        delete m_clusterSheet;
        return true;
    }
    if (m_state->isFilterPanelOpen) {
        openFilterPanel(false);
        return true;
    }
    return false;
}

bool MapScreen::hasOpenOverlay() const {
    return m_typeSheet || m_clusterSheet || m_state->isFilterPanelOpen;
}

QByteArray MapScreen::exportBytes(bool geoJson) const {
    QList<EventModel> events;
    events.reserve(m_state->shownEvents().size());
    // shownEvents holds indices into events(), and the export keeps their order.
    for (int i : m_state->shownEvents())
        events.append(m_state->events()[i]);
    return geoJson ? EventExporter::toGeoJson(events) : EventExporter::toCsv(events, true);
}

QCoro::Task<> MapScreen::exportEvents(bool geoJson) {
    // The guarded pointer tells whether the screen was destroyed while the save dialog was open.
    QPointer<MapScreen> self(this);
    Dialogs *dialogs = Dialogs::instance();
    // Without a dialogs instance, nothing is exported and no message is shown.
    if (!dialogs)
        co_return;
    const QByteArray bytes = exportBytes(geoJson);
    const QString name = geoJson ? QStringLiteral("events.geojson") : QStringLiteral("events.csv");
    const QString mime =
        geoJson ? QStringLiteral("application/geo+json") : QStringLiteral("text/csv");
    const std::optional<QString> saved = co_await dialogs->saveBytes(bytes, name, mime);
    // The snack bar appears only when saveBytes returns a value and the screen still exists.
    if (saved && self)
        showSnackBar(self, S::labelEventsExported(), 2000);
}

void MapScreen::showMapNotice(const QString &text) {
    // Above the legend, so that it hides none of the map's own controls.
    showSnackBarIn(this, text, 2000, m_legend->y() - 8);
}

void MapScreen::layoutOverlays(bool animate) {
    // Every overlay is placed here from the screen's size and the panel flag, so a call from any
    // path gives the same positions.
    const int w = width();
    const int h = height();
    const bool open = m_state->isFilterPanelOpen;
    m_view->setGeometry(rect());
    m_filterButton->adjustSize();
    m_filterButton->move(w - 10 - m_filterButton->width(), 10);
    // Export and reset sit side by side at the top, leaving room for the filter button or panel.
    // With w = 800 and the panel closed, exportLeft is 800 - 120 - 40 - 48 = 592, so export sits
    // at 592 and reset at 640.
    const int exportLeft = w - (open ? 260 : 120) - 40 - 48;
    moveTo(m_reset, {exportLeft + 48, 10}, animate);
    moveTo(m_export, {exportLeft, 10}, animate);
    // The timelapse beside the export and reset buttons where its button fits, else under them;
    // its slider and time line take the width they are left.
    const int beside = exportLeft - 8 - 5;
    if (m_timelapse->button()->sizeHint().width() <= beside) {
        m_timelapse->setAvailableWidth(beside);
        m_timelapse->move(5, 10);
    } else {
        // The second row reaches only to the part of the map the panel leaves uncovered.
        const int mapRight = open ? w - SlidingFilterPanel::kSlotWidth + 30 : w;
        m_timelapse->setAvailableWidth(mapRight - 10 - 5);
        // The second row starts under the 40-pixel top buttons and an 8-pixel gap, at y = 58.
        m_timelapse->move(5, 10 + 40 + 8);
    }
    m_timelapse->adjustSize();
    m_modeSelector->adjustSize();
    moveTo(m_modeSelector,
           {w - columnMargin(open) - m_modeSelector->width(), h - 100 - m_modeSelector->height()},
           animate);
    // The 40-pixel zoom buttons stack up from the bottom: zoom out 10 above the edge, zoom in 8
    // above zoom out.
    moveTo(m_zoomOut, {w - columnMargin(open) - 40, h - 10 - 40}, animate);
    moveTo(m_zoomIn, {w - columnMargin(open) - 40, h - 10 - 40 - 8 - 40}, animate);
    // The legend is as wide as its texts, up to 250, and clear of the zoom and mode buttons.
    m_legend->setMaximumWidth(
        std::clamp(bottomControlsLeft() - 8 - 20, std::min(m_legend->narrowestWidth(), 250), 250));
    m_legend->fitToContents();
    // This is a provisional spot 20 from the bottom-left corner; placeAttribution may move the
    // legend up.
    m_legend->move(20, h - 20 - m_legend->height());
    // The not-on-map count sits 8 below the timelapse, wherever the timelapse ended up.
    m_notOnMap->move(5, m_timelapse->y() + m_timelapse->height() + 8);
    placeAttribution();
    if (open) {
        m_panel->setFixedHeight(h);
        // The panel fills the height and is placed so its visible width is kSlotWidth - 30.
        moveTo(m_panel, {w - SlidingFilterPanel::kSlotWidth + 30, 0}, animate);
    }
    // Sheets are centred at the bottom, with a height of 420 or 45% of the screen, whichever is
    // less, and a width of 640 or w - 20. With h = 600 and w = 800 a sheet is 270 high and 640
    // wide, placed at x = 80.
    const int sheetHeight = std::min(420, h * 45 / 100);
    const int sheetWidth = std::min(640, w - 20);
    for (QWidget *sheet : {static_cast<QWidget *>(m_clusterSheet.data()),
                           static_cast<QWidget *>(m_typeSheet.data())}) {
        if (sheet) {
            sheet->setGeometry((w - sheetWidth) / 2, h - sheetHeight, sheetWidth, sheetHeight);
            sheet->raise();
        }
    }
    // The attribution is raised last so a sheet placed above never covers it.
    m_attribution->raise();
}

void MapScreen::retranslate() {
    m_filterButton->setText(S::labelFilters());
    m_reset->setToolTip(S::labelToolTipReset());
    m_zoomIn->setToolTip(S::zoomIn());
    m_zoomOut->setToolTip(S::zoomOut());
    m_export->setToolTip(S::labelExport());
    QMenu *menu = m_export->menu();
    // The actions are cleared and added again with the new language's texts, and each time they
    // are connected to the export anew.
    menu->clear();
    QAction *csv = menu->addAction(S::labelExportCsv());
    csv->setObjectName(QStringLiteral("actionExportCsv"));
    connect(csv, &QAction::triggered, this, [this] { runGuarded(exportEvents(false)); });
    QAction *geo = menu->addAction(S::labelExportGeoJson());
    geo->setObjectName(QStringLiteral("actionExportGeoJson"));
    connect(geo, &QAction::triggered, this, [this] { runGuarded(exportEvents(true)); });
    m_notOnMap->setText(S::labelEventsNotOnMap(m_state->notOnMapCount()));
    updateAttribution();
    layoutOverlays(false);
}

void MapScreen::updateAttribution() {
    QString text =
        m_loader && !m_loader->source().isEmpty() ? m_loader->source().attribution : QString();
    // With no loader, an empty source or an offline loader, the offline label comes first. An
    // offline loader with attribution A shows the offline label, " · ", then A.
    if (!m_loader || m_loader->source().isEmpty() || m_offline)
        text = text.isEmpty() ? S::labelOfflineMap()
                              : S::labelOfflineMap() + QStringLiteral(" · ") + text;
    m_attribution->setText(text);
    placeAttribution();
}

int MapScreen::bottomControlsLeft() const {
    // Where the zoom and mode buttons are going (they may still be moving).
    return width() - columnMargin(m_state->isFilterPanelOpen) -
           std::max(40, m_modeSelector->width());
}

void MapScreen::placeAttribution() {
    // Right of the legend and clear of the zoom and mode buttons, on more lines where it must;
    // where that leaves too little room, under the legend, which then stands on it. It is raised
    // over everything else, so nothing covers it.
    const int h = height();
    // The attribution must end 8 left of the zoom and mode buttons.
    const int right = bottomControlsLeft() - 8;
    // A legend that reaches under the zoom and mode buttons stands above them.
    int legendBottom = h - 20;
    // A legend that reaches past that line would sit under the buttons, so its bottom moves above
    // the mode selector.
    if (m_legend->x() + m_legend->width() > right)
        legendBottom = h - 100 - m_modeSelector->height() - 8;
    const int besideLegend = m_legend->x() + m_legend->width() + 8;
    m_attribution->setWordWrap(false);
    m_attribution->adjustSize();
    const int natural = m_attribution->width();
    int left = besideLegend;
    // The attribution drops under the legend, to x = 2, only when it does not fit beside the
    // legend and the space there is under kAttributionMinimumWidth.
    if (natural > right - besideLegend && right - besideLegend < kAttributionMinimumWidth)
        left = 2;
    // The room is never taken as less than 80, even when the buttons leave less.
    const int room = std::max(80, right - left);
    if (natural > room) {
        // Word wrap is switched on only when needed, and the height follows from the wrapped
        // width.
        m_attribution->setWordWrap(true);
        m_attribution->resize(room, m_attribution->heightForWidth(room));
    }
    // It sits right-aligned against the buttons but never left of its start, 2 above the bottom
    // edge.
    m_attribution->move(std::max(left, right - m_attribution->width()),
                        h - m_attribution->height() - 2);
    // Under the legend, the legend moves up to 6 above the attribution unless it already stands
    // higher.
    const int legendTop = left == 2
                              ? std::min(legendBottom, m_attribution->y() - 6) - m_legend->height()
                              : legendBottom - m_legend->height();
    // The legend is moved only when its top actually changes.
    if (m_legend->y() != legendTop)
        m_legend->move(m_legend->x(), legendTop);
    m_attribution->raise();
}

void MapScreen::applyTheme() {
    const bool dark = m_state->isDarkMode();
    for (MapRoundButton *button : {m_reset, m_zoomIn, m_zoomOut, m_export})
        button->setDarkMode(dark);
    // The funnel in the colour of the button's text, which the theme's style sheet sets.
    m_filterButton->ensurePolished();
    // ensurePolished applies the style sheet before its ButtonText colour is read for the icon.
    m_filterButton->setIcon(QIcon(EventSymbols::controlPixmap(
        QStringLiteral("filter"), 18, m_filterButton->palette().color(QPalette::ButtonText),
        devicePixelRatioF())));
    m_modeSelector->setDarkMode(dark);
    m_legend->setScheme(m_state->colorScheme(), dark);
    m_panel->setDarkMode(dark);
}

void MapScreen::refreshStep() {
    // A hidden screen skips the refresh; showEvent queues it again when the screen appears.
    if (!isVisible())
        return;
    const bool dark = paletteIsDark(this);
    // The tiles, theme and attribution are redone only when setDarkMode returns true.
    if (m_state->setDarkMode(dark)) {
        if (m_loader)
            m_loader->setSource(TileSource::forTheme(dark));
        applyTheme();
        updateAttribution();
        m_view->cameraChanged();
    }
    const bool vpn = NetworkConnectivity::isVpnActive();
    if (vpn)
        say(QStringLiteral("VPN likely active: Adjusting map refresh behavior."));
    say(QStringLiteral("Refreshing Map... VPN Active: %1 | Dark Mode: %2")
            .arg(vpn ? QStringLiteral("true") : QStringLiteral("false"),
                 m_state->isDarkMode() ? QStringLiteral("true") : QStringLiteral("false")));
    // The delayed step uses this screen as its context, so it is dropped if the screen is
    // destroyed first, and it skips a screen that was hidden meanwhile.
    QTimer::singleShot(200, this, [this, vpn] {
        if (!isVisible())
            return;
        if (vpn) {
            say(QStringLiteral("VPN detected, forcing tile reload."));
            // With a VPN active, the tile layer is reloaded and the source set again before the
            // camera redraws.
            m_state->reloadTileLayer();
            if (m_loader)
                m_loader->setSource(TileSource::forTheme(m_state->isDarkMode()));
        }
        m_view->cameraChanged();
    });
}

void MapScreen::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutOverlays(false);
}

void MapScreen::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The refresh is queued with a zero delay, so it runs after this event has been fully
        // handled.
        QTimer::singleShot(0, this, &MapScreen::refreshStep);
    } else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        QTimer::singleShot(0, this, &MapScreen::refreshStep);
    }
    QWidget::changeEvent(event);
}

void MapScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    QTimer::singleShot(0, this, &MapScreen::refreshStep);
}

bool MapScreen::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_legend && event->type() == QEvent::Resize && m_attribution)
        placeAttribution();
    // A click on the map beside an open sheet closes the sheets (and does nothing else).
    if (watched == m_view && event->type() == QEvent::MouseButtonPress &&
        (m_clusterSheet || m_typeSheet)) {
        closeSheets();
        // Returning true consumes the press, so the map does not also act on it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MapScreen::keyPressEvent(QKeyEvent *event) {
    // Each Escape closes only the top overlay and relayouts; with nothing open, the key goes to
    // the base class.
    if (event->key() == Qt::Key_Escape && closeTopOverlay()) {
        layoutOverlays(false);
        return;
    }
    QWidget::keyPressEvent(event);
}
