#pragma once

#include "map/event_clusterer.h"
#include "map/tile_source.h"
#include "widgets/map/marker_sprites.h"

#include <QCache>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

class MapScreenState;
class TileLoader;

// The activity map's drawing surface: tiles (or the offline basemap where a tile
// is missing), then the shown events as markers and clusters, on the camera of
// the map state. Drag pans, the wheel zooms about the pointer, a double-click
// zooms in at that point, a pinch zooms, the arrow keys pan and + / - zoom.
// A click on a cluster or marker is reported; the page decides what opens.
class SlippyMapView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEntranceMilliseconds = 300;

    // `loader` may be null: the basemap only.
    SlippyMapView(MapScreenState &state, TileLoader *loader, QWidget *parent = nullptr);

    // The shown events changed: cluster again and repaint.
    void eventsChanged();
    // The same with the shown events' markers and their clusters at one level made already.
    void eventsChanged(QList<ClusterPoint> points, ClusterLevel clusters);
    // The camera changed from outside (buttons, reset).
    void cameraChanged();

    // Screen position of a world position at the current camera (the copy of the
    // world nearest to the view's centre).
    QPointF screenPointOf(double latitude, double longitude) const;
    // The clusters of the current zoom level and where each is drawn.
    const ClusterLevel &currentClusters();
    QPointF screenPointOf(const MapCluster &cluster) const;
    // True while a marker or cluster is playing its entrance.
    bool isAnimating() const { return m_animationTimer.isActive(); }
    // What a click at a point hits: a cluster's events (in list order) or nothing.
    QList<int> eventsAt(QPointF point);

signals:
    void clusterClicked(QList<int> events);
    void markerClicked(int event);
    void cameraMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Hit {
        int cluster = -1;
    };
    QPointF topLeftWorld() const;
    double worldSize() const;
    void zoomAround(QPointF screenPoint, double zoom);
    void panBy(QPointF delta);
    void requestTiles();
    QList<TileId> visibleTiles(int *level = nullptr) const;
    void drawTiles(QPainter &painter);
    void drawEvents(QPainter &painter);
    // The offline basemap's tile, or a null image while a pool thread draws it.
    QImage basemapTile(TileId id);
    QCoro::Task<> drawBasemapTile(TileId id, bool dark);
    Hit hitAt(QPointF point);
    double entranceProgress(quint64 key, bool firstShown);

    MapScreenState &m_state;
    QPointer<TileLoader> m_loader;
    EventClusterer m_clusterer;
    MarkerSprites m_sprites;
    QCache<TileId, QImage> m_basemapTiles;
    bool m_basemapDark = false; // the theme the cached basemap tiles were drawn in
    QSet<TileId> m_basemapPending;
    QElapsedTimer m_clock;
    QTimer m_animationTimer;
    QHash<quint64, qint64> m_entranceStart; // by cluster seed event, or marker event
    QPointF m_pressPoint;
    QPointF m_lastDragPoint;
    bool m_dragging = false;
    bool m_pressed = false;
};
