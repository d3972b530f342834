#pragma once

#include <QByteArray>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

// The land outlines drawn where no map tile is available. Read from the compact
// outline file (see scripts/make-basemap); rings are kept in the unit square of
// WebMercator so that drawing needs only a scale and an offset.
class FallbackBasemap {
public:
    // Reads the outline file's bytes; an unreadable or damaged file gives an empty
    // basemap (the map then shows its plain background).
    static FallbackBasemap fromData(const QByteArray &compressed);
    // The outlines embedded in the program (":/basemap/land-50m.hlb"), read once.
    static const FallbackBasemap &embedded();

    bool isEmpty() const { return m_rings.isEmpty(); }
    qsizetype ringCount() const { return m_rings.size(); }
    qsizetype pointCount() const;

    // The land as one path in world pixels at a zoom, less `offset`.
    QPainterPath landPath(double zoom, QPointF offset) const;
    // The rings that reach into a square of the unit square, in pixels of a tile
    // of `size` pixels covering it.
    QPainterPath tilePath(const QRectF &unitArea, double size) const;

    const QList<QList<QPointF>> &rings() const { return m_rings; }

private:
    QList<QList<QPointF>> m_rings; // unit-square points
    QList<QRectF> m_bounds;        // of each ring
};
