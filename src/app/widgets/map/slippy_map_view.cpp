/*
 * Draws and drives the map. paintEvent lays down a background, then tiles, then event markers and
 * clusters, all placed from the camera held in MapScreenState. Tiles come from the TileLoader.
 * Where one is missing, a basemap tile from the embedded outlines is drawn on a pool thread and
 * cached, and until it arrives the sea colour fills the spot. Events are grouped per zoom by
 * m_clusterer, drawn from MarkerSprites and grown in with an eased entrance. Mouse, wheel, key and
 * gesture input moves the camera through panBy and zoomAround, which end in cameraChanged to
 * request tiles and repaint; clicks and tooltips turn clusters back into event indices.
 */
#include "widgets/map/slippy_map_view.h"

#include "jobs/background_task.h"
#include "map/fallback_basemap.h"
#include "map/tile_loader.h"
#include "map/web_mercator.h"
#include "reports/event_sheet_rules.h"
#include "reports/map_screen_state.h"
#include "shell/guarded_zone.h"
#include "widgets/map/event_symbols.h"

#include <QEasingCurve>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>

namespace {

// How many pixels the pointer must travel after a press before it counts as a drag rather than a
// click.
constexpr double kDragThreshold = 4;

// Gives a cluster disc its colour by tone. Unclassified and any value outside the cases fall
// through to the grey marker colour.
QColor toneColor(ClusterTone tone, const SeverityColors &colors) {
    switch (tone) {
    case ClusterTone::Refused:
        return colors.warning;
    case ClusterTone::Granted:
        return colors.information;
    case ClusterTone::Unclassified:
        break;
    }
    return SeverityColors::markerGrey();
}

// Server text shown as a tooltip: escaped, so that markup reads literally.
QString plainTooltip(const QString &text) {
    return QStringLiteral("<p style='white-space:pre'>") +
           text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
           QStringLiteral("</p>");
}

QColor seaColor(bool dark) {
    return dark ? QColor(0x1B, 0x24, 0x30) : QColor(0xCF, 0xE3, 0xF0);
}

// One tile of the offline basemap: the land outlines over the sea.
QImage renderBasemapTile(TileId id, bool dark) {
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(seaColor(dark));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Each tile covers 1/2^z of the unit square on each axis: tile (3, 1) at z 2 covers x 0.75 to
    // 1.0 and y 0.25 to 0.5.
    const double span = 1.0 / (1 << id.z);
    const QRectF area(id.x * span, id.y * span, span, span);
    painter.fillPath(FallbackBasemap::embedded().tilePath(area, 256),
                     dark ? QColor(0x3A, 0x40, 0x48) : QColor(0xF2, 0xEF, 0xE6));
    painter.end();
    return image;
}

// Drawing a tile takes milliseconds, a screenful far more than a frame: a pool thread does it.
QCoro::Task<QImage> basemapTileInBackground(TileId id, bool dark) {
    return runInBackground<QImage>([id, dark] { return renderBasemapTile(id, dark); });
}

} // namespace

SlippyMapView::SlippyMapView(MapScreenState &state, TileLoader *loader, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_loader(loader) {
    setObjectName(QStringLiteral("slippyMapView"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // paintEvent fills every pixel first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 200);
    grabGesture(Qt::PinchGesture);
    // A 256 x 256 RGB32 tile costs 256 KiB, so the cache holds about 64 basemap tiles.
    m_basemapTiles.setMaxCost(16 * 1024); // KiB
    m_clock.start();
    // Gives about 60 repaints a second while an entrance runs; entranceProgress starts the timer
    // and paintEvent stops it.
    m_animationTimer.setInterval(16);
    connect(&m_animationTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    if (m_loader) {
        connect(m_loader, &TileLoader::tileReady, this, qOverload<>(&QWidget::update));
        connect(m_loader, &TileLoader::tileFailed, this, qOverload<>(&QWidget::update));
    }
    // Loads the state's points into the clusterer before the first paint.
    eventsChanged();
}

void SlippyMapView::eventsChanged() {
    m_clusterer.setPoints(m_state.clusterPoints());
    update();
}

// Takes points and cluster levels that are already prepared, instead of reading them from the
// state.
void SlippyMapView::eventsChanged(QList<ClusterPoint> points, ClusterLevel clusters) {
    m_clusterer.setPoints(std::move(points), std::move(clusters));
    update();
}

void SlippyMapView::cameraChanged() {
    requestTiles();
    update();
    emit cameraMoved();
}

double SlippyMapView::worldSize() const {
    return WebMercator::worldSize(m_state.camera().zoom);
}

QPointF SlippyMapView::topLeftWorld() const {
    const MapScreenState::Camera &c = m_state.camera();
    // The camera's centre in world pixels minus half the widget, so that the camera point lands at
    // the widget's centre.
    return WebMercator::toWorld(c.latitude, c.longitude, c.zoom) -
           QPointF(width() / 2.0, height() / 2.0);
}

QPointF SlippyMapView::screenPointOf(double latitude, double longitude) const {
    const double world = worldSize();
    QPointF p = WebMercator::toWorld(latitude, longitude, m_state.camera().zoom) - topLeftWorld();
    const double centre = width() / 2.0;
    // Wraps longitude by moving the point a whole number of world widths to the copy nearest the
    // centre. With a world of 512 and a point 600 right of centre, round(600 / 512) = 1, so it
    // moves to 88 right of centre.
    p.setX(p.x() - std::round((p.x() - centre) / world) * world);
    return p;
}

QPointF SlippyMapView::screenPointOf(const MapCluster &cluster) const {
    const GeoPoint geo = WebMercator::fromUnit({cluster.x, cluster.y});
    return screenPointOf(geo.latitude, geo.longitude);
}

const ClusterLevel &SlippyMapView::currentClusters() {
    return m_clusterer.clustersAt(m_state.camera().zoom);
}

void SlippyMapView::zoomAround(QPointF screenPoint, double zoom) {
    const MapScreenState::Camera before = m_state.camera();
    // Keeps the geographic point under screenPoint in place: its world position at the new zoom,
    // minus its offset from the widget centre, gives the new centre.
    const QPointF world = topLeftWorld() + screenPoint;
    const GeoPoint anchor = WebMercator::fromWorld(world, before.zoom);
    const double newZoom = WebMercator::clampZoom(zoom);
    const QPointF anchorWorld = WebMercator::toWorld(anchor.latitude, anchor.longitude, newZoom);
    const QPointF centreWorld =
        anchorWorld - (screenPoint - QPointF(width() / 2.0, height() / 2.0));
    const GeoPoint centre = WebMercator::fromWorld(centreWorld, newZoom);
    m_state.setCamera(centre.latitude, centre.longitude, newZoom);
    cameraChanged();
}

void SlippyMapView::panBy(QPointF delta) {
    const MapScreenState::Camera &c = m_state.camera();
    const QPointF centre = WebMercator::toWorld(c.latitude, c.longitude, c.zoom) - delta;
    const GeoPoint geo =
        WebMercator::fromWorld({centre.x(), std::clamp(centre.y(), 0.0, worldSize())}, c.zoom);
    m_state.setCamera(geo.latitude, geo.longitude, c.zoom);
    cameraChanged();
}

QList<TileId> SlippyMapView::visibleTiles(int *levelOut) const {
    const double zoom = m_state.camera().zoom;
    // Tiles come from the whole level below the zoom and are drawn larger: at zoom 3.5, level 3
    // tiles are kTileSize * 2^0.5 wide.
    const int level = int(std::floor(zoom));
    const double tileSize = WebMercator::kTileSize * std::exp2(zoom - level);
    const QPointF topLeft = topLeftWorld();
    // Column indices are not clamped and may be negative or at least 2^level for wrapped copies;
    // drawTiles wraps them. Row indices are clamped to the level's rows.
    const int firstX = int(std::floor(topLeft.x() / tileSize));
    const int lastX = int(std::floor((topLeft.x() + width()) / tileSize));
    const int rows = 1 << level;
    const int firstY = std::max(0, int(std::floor(topLeft.y() / tileSize)));
    const int lastY = std::min(rows - 1, int(std::floor((topLeft.y() + height()) / tileSize)));
    QList<TileId> tiles;
    for (int y = firstY; y <= lastY; ++y) {
        for (int x = firstX; x <= lastX; ++x)
            tiles.append({level, x, y});
    }
    if (levelOut)
        *levelOut = level;
    return tiles;
}

void SlippyMapView::requestTiles() {
    if (!m_loader || !isVisible())
        return;
    QList<TileId> wanted;
    // Visible tiles that share a source tile add it only once.
    for (const TileId &tile : visibleTiles()) {
        if (const auto source = m_loader->source().sourceTileFor(tile);
            source && !wanted.contains(*source))
            wanted.append(*source);
    }
    m_loader->request(wanted);
}

QImage SlippyMapView::basemapTile(TileId id) {
    // Drawn in the theme's colours: a theme switch draws them afresh.
    if (m_basemapDark != m_state.isDarkMode()) {
        m_basemapTiles.clear();
        m_basemapPending.clear();
        m_basemapDark = m_state.isDarkMode();
    }
    if (QImage *cached = m_basemapTiles.object(id))
        return *cached;
    // A tile already being drawn is not started again. Meanwhile the caller gets a null image, and
    // drawTiles fills that spot with sea.
    if (!m_basemapPending.contains(id)) {
        m_basemapPending.insert(id);
        runGuarded(drawBasemapTile(id, m_basemapDark));
    }
    return {};
}

QCoro::Task<> SlippyMapView::drawBasemapTile(TileId id, bool dark) {
    // The view may be destroyed while the pool thread works, so the QPointer is checked after
    // resuming.
    QPointer<SlippyMapView> self(this);
    QImage image = co_await basemapTileInBackground(id, dark);
    // The image is dropped if the view is gone, the theme changed, or the tile is no longer
    // pending because the cache was cleared.
    if (!self || dark != m_basemapDark || !m_basemapPending.remove(id))
        co_return;
    // Cost in KiB, the same unit as setMaxCost.
    const int cost = int(image.sizeInBytes() / 1024);
    m_basemapTiles.insert(id, new QImage(std::move(image)), cost);
    update();
}

void SlippyMapView::drawTiles(QPainter &painter) {
    int level = 0;
    const QList<TileId> tiles = visibleTiles(&level);
    const double zoom = m_state.camera().zoom;
    const double tileSize = WebMercator::kTileSize * std::exp2(zoom - level);
    const QPointF topLeft = topLeftWorld();
    const int count = 1 << level;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const TileId &tile : tiles) {
        const QRectF target(tile.x * tileSize - topLeft.x(), tile.y * tileSize - topLeft.y(),
                            tileSize, tileSize);
        // Wrapped column used to pick the image: column -1 at level 2 gives (-1 + 4) % 4 = 3.
        const int wrappedX = ((tile.x % count) + count) % count;
        QImage image;
        QRectF sourceRect(0, 0, 256, 256);
        if (m_loader) {
            if (const auto source = m_loader->source().sourceTileFor(tile)) {
                image = m_loader->tile(*source);
                if (!image.isNull() && source->z < level) {
                    // Beyond the service's last level: the part of its tile, scaled.
                    const int shift = level - source->z;
                    const double part = 256.0 / (1 << shift);
                    const int mask = (1 << shift) - 1;
                    sourceRect =
                        QRectF((wrappedX & mask) * part, (tile.y & mask) * part, part, part);
                }
            }
        }
        if (image.isNull()) {
            // The basemap has detail down to about level 9; deeper tiles scale it.
            const int baseLevel = std::min(level, 9);
            const int shift = level - baseLevel;
            image = basemapTile({baseLevel, wrappedX >> shift, tile.y >> shift});
            const double part = 256.0 / (1 << shift);
            const int mask = (1 << shift) - 1;
            sourceRect = QRectF((wrappedX & mask) * part, (tile.y & mask) * part, part, part);
        }
        if (image.isNull())
            painter.fillRect(target, seaColor(m_basemapDark)); // its basemap tile is on its way
        else
            painter.drawImage(target, image, sourceRect);
    }
}

double SlippyMapView::entranceProgress(quint64 key, bool firstShown) {
    // Returns 0 to 1 on an OutCubic curve, starting from the first call for the key with
    // firstShown set. A key first seen with firstShown false counts as finished and shows at full
    // size.
    const qint64 now = m_clock.elapsed();
    auto found = m_entranceStart.find(key);
    if (found == m_entranceStart.end()) {
        if (!firstShown)
            return 1.0;
        found = m_entranceStart.insert(key, now);
    }
    const double t = double(now - found.value()) / kEntranceMilliseconds;
    if (t >= 1.0)
        return 1.0;
    if (!m_animationTimer.isActive())
        m_animationTimer.start();
    // Clamping a negative t to 0 keeps the curve's input in 0..1.
    return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(std::max(0.0, t));
}

void SlippyMapView::drawEvents(QPainter &painter) {
    const ClusterLevel &level = currentClusters();
    const SeverityColors colors = m_state.colorScheme();
    const qreal dpr = devicePixelRatioF();
    const double world = worldSize();
    const QList<EventModel> &events = m_state.events();
    QFont countFont = font();
    countFont.setBold(true);
    painter.setFont(countFont);
    painter.setPen(Qt::black);
    const double half = MarkerSprites::kSpriteSize / 2.0;
    // Widened by half a sprite, so markers whose centre lies just off screen still draw their
    // visible part.
    const QRectF bounds = QRectF(rect()).adjusted(-half, -half, half, half);
    for (const MapCluster &cluster : level.clusters) {
        const QPointF base = screenPointOf(cluster);
        const quint32 seed = level.seedOf(cluster);
        // The seed is an index into the state's events, so the event list must match the points
        // given to the clusterer.
        const EventModel &seedEvent = events[int(seed)];
        // Draws every copy of the wrapped world that can fall on screen. At width 800 and world
        // 512, shift runs from -1024 in steps of 512 while it stays at most 1312, giving -1024 up
        // to 1024.
        for (double shift = -std::ceil(width() / world) * world; shift <= width() + world;
             shift += world) {
            const QPointF at(base.x() + shift, base.y());
            if (!bounds.contains(at))
                continue;
            if (cluster.memberCount == 1) {
                // A single marker's entry is never removed here, so its entrance plays only the
                // first time its seed is drawn.
                const double grow = entranceProgress(seed, true);
                const QPixmap &sprite =
                    m_sprites.marker(EventSymbols::markerSymbolType(seedEvent.eventType),
                                     colors.markerColor(seedEvent.severity), dpr);
                // A finished marker is drawn at whole-pixel positions and natural size. A growing
                // one is scaled about its centre from 80 % to full size and faded in from 80 %
                // opacity.
                if (grow >= 1.0) {
                    painter.drawPixmap(
                        QPoint(int(std::lround(at.x() - half)), int(std::lround(at.y() - half))),
                        sprite);
                } else {
                    const double scale = 0.8 + 0.2 * grow;
                    painter.setOpacity(0.8 + 0.2 * grow);
                    painter.drawPixmap(QRectF(at.x() - half * scale, at.y() - half * scale,
                                              2 * half * scale, 2 * half * scale),
                                       sprite, QRectF());
                    painter.setOpacity(1.0);
                }
                continue;
            }
            const bool first =
                m_state.markAnimated(seedEvent.location.latitude, seedEvent.location.longitude);
            // A cluster whose place was forgotten (filters applied, reset) plays its entrance
            // again from the start.
            const quint64 key = quint64(seed) | (1ULL << 40);
            if (first)
                m_entranceStart.remove(key);
            const double grow = entranceProgress(key, first);
            const double scale = 0.8 + 0.2 * grow;
            const QPixmap &sprite = m_sprites.cluster(toneColor(cluster.tone, colors), dpr);
            const QRectF box(at.x() - half * scale, at.y() - half * scale, 2 * half * scale,
                             2 * half * scale);
            painter.drawPixmap(box, sprite, QRectF());
            // The count in black or white, whichever reads on the disc's colour.
            painter.setPen(readableInkOn(toneColor(cluster.tone, colors)));
            painter.drawText(box, Qt::AlignCenter, QString::number(cluster.memberCount));
        }
    }
}

void SlippyMapView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), m_state.isDarkMode() ? Qt::black : Qt::white);
    drawTiles(painter);
    drawEvents(painter);
    bool animating = false;
    const qint64 now = m_clock.elapsed();
    // The animation timer stops once no recorded entrance is still inside its duration.
    for (auto it = m_entranceStart.begin(); it != m_entranceStart.end(); ++it)
        animating = animating || now - it.value() < kEntranceMilliseconds;
    if (!animating)
        m_animationTimer.stop();
}

SlippyMapView::Hit SlippyMapView::hitAt(QPointF point) {
    const ClusterLevel &level = currentClusters();
    const double world = worldSize();
    // Searched from last to first, so where sprites overlap, the cluster drawn on top wins.
    for (qsizetype i = level.clusters.size() - 1; i >= 0; --i) {
        const MapCluster &cluster = level.clusters[i];
        // Hit radius is 15 for a single marker and 20.5 for a cluster.
        const double radius =
            (cluster.memberCount == 1 ? MarkerSprites::kMarkerSize : MarkerSprites::kClusterSize) /
            2.0;
        QPointF at = screenPointOf(cluster);
        // Moves the cluster by whole worlds to the copy nearest the point, so a click on any
        // wrapped copy hits it.
        at.setX(at.x() + std::round((point.x() - at.x()) / world) * world);
        if (QLineF(at, point).length() <= radius)
            return {int(i)};
    }
    return {};
}

QList<int> SlippyMapView::eventsAt(QPointF point) {
    const Hit hit = hitAt(point);
    if (hit.cluster < 0)
        return {};
    const ClusterLevel &level = currentClusters();
    const MapCluster &cluster = level.clusters[hit.cluster];
    QList<int> events;
    // A cluster's members are a run of memberCount entries in level.members, starting at
    // firstMember.
    for (quint32 i = 0; i < cluster.memberCount; ++i)
        events.append(int(level.members[qsizetype(cluster.firstMember + i)]));
    return events;
}

void SlippyMapView::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_dragging = false;
    m_pressPoint = m_lastDragPoint = event->position();
}

void SlippyMapView::mouseMoveEvent(QMouseEvent *event) {
    if (!m_pressed)
        return;
    if (!m_dragging && QLineF(m_pressPoint, event->position()).length() >= kDragThreshold) {
        m_dragging = true;
        setCursor(Qt::ClosedHandCursor);
    }
    if (m_dragging) {
        // Pans by the movement since the last point, so the map follows the pointer.
        panBy(event->position() - m_lastDragPoint);
        m_lastDragPoint = event->position();
    }
}

void SlippyMapView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    // Releasing after a drag ends it without counting as a click.
    if (m_dragging) {
        m_dragging = false;
        unsetCursor();
        return;
    }
    // One event gives markerClicked; two or more give clusterClicked; none gives nothing.
    const QList<int> events = eventsAt(event->position());
    if (events.size() == 1)
        emit markerClicked(events.first());
    else if (!events.isEmpty())
        emit clusterClicked(events);
}

void SlippyMapView::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        zoomAround(event->position(), m_state.camera().zoom + 1);
}

void SlippyMapView::wheelEvent(QWheelEvent *event) {
    // One wheel notch is 120 units and zooms half a level. Smaller deltas give fractional steps.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0)
        zoomAround(event->position(), m_state.camera().zoom + steps * 0.5);
    event->accept();
}

void SlippyMapView::keyPressEvent(QKeyEvent *event) {
    const QPointF centre(width() / 2.0, height() / 2.0);
    switch (event->key()) {
    case Qt::Key_Left:
        // The delta moves the map, not the camera: Left shifts the map right and brings more of
        // the west into view.
        panBy({100, 0});
        break;
    case Qt::Key_Right:
        panBy({-100, 0});
        break;
    case Qt::Key_Up:
        panBy({0, 100});
        break;
    case Qt::Key_Down:
        panBy({0, -100});
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomAround(centre, m_state.camera().zoom + 1);
        break;
    case Qt::Key_Minus:
        zoomAround(centre, m_state.camera().zoom - 1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void SlippyMapView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // A larger view can show tiles that were not requested yet.
    requestTiles();
}

bool SlippyMapView::event(QEvent *event) {
    switch (event->type()) {
    case QEvent::Show:
        // Deferred to the next turn of the event loop, after the show has finished.
        QTimer::singleShot(0, this, [this] { requestTiles(); });
        break;
    case QEvent::ToolTip: {
        auto *help = static_cast<QHelpEvent *>(event);
        const QList<int> events = eventsAt(help->pos());
        if (events.size() == 1)
            QToolTip::showText(
                help->globalPos(),
                plainTooltip(EventSheetRules::markerTooltip(m_state.events()[events.first()])),
                this);
        else
            QToolTip::hideText();
        // Handled here in every case, so no default tooltip is shown.
        return true;
    }
    case QEvent::Gesture: {
        auto *gesture = static_cast<QGestureEvent *>(event);
        if (auto *pinch = static_cast<QPinchGesture *>(gesture->gesture(Qt::PinchGesture))) {
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
                zoomAround(mapFromGlobal(pinch->centerPoint().toPoint()),
                           m_state.camera().zoom + std::log2(pinch->scaleFactor()));
            return true;
        }
        break;
    }
    case QEvent::NativeGesture: {
        auto *native = static_cast<QNativeGestureEvent *>(event);
        if (native->gestureType() == Qt::ZoomNativeGesture) {
            // The native value is a change relative to 1: 0.1 adds log2(1.1), about 0.14 levels.
            zoomAround(native->position(), m_state.camera().zoom + std::log2(1 + native->value()));
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::event(event);
}
