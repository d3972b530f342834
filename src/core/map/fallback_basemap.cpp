/*
 * Reads the compressed land-outline format into rings of unit-square points and turns those rings
 * into painter paths. fromData checks the header, then reads each ring with readRing: one absolute
 * point followed by 16-bit steps. Any bad count or short read rejects the whole file. Each ring's
 * bounding box is kept beside it so tilePath can skip rings outside a tile. Both path builders
 * draw every ring at three world offsets, so rings continued past the 180th meridian show on both
 * sides.
 */
#include "map/fallback_basemap.h"

#include "map/web_mercator.h"

#include <QDataStream>
#include <QFile>
#include <QPolygonF>

namespace {

// Longitudes are not wrapped here: a ring that follows the 180th meridian keeps
// its east edge at x = 1.
QPointF toUnitUnwrapped(qint32 x, qint32 y) {
    // Inputs are thousandths of a degree: x = 90000 is 90° east and maps to (90 + 180) / 360 =
    // 0.75.
    return {(x / 1000.0 + 180.0) / 360.0, WebMercator::toUnit(y / 1000.0, 0).y()};
}

// A jump of more than half the world between two points is a ring crossing the
// 180th meridian: the ring is continued beyond the edge instead (the drawing adds
// the copies shifted by one world).
bool readRing(QDataStream &in, quint32 count, QList<QPointF> &ring) {
    qint32 x = 0;
    qint32 y = 0;
    in >> x >> y;
    ring.reserve(count);
    ring.append(toUnitUnwrapped(x, y));
    qint32 shift = 0;
    for (quint32 i = 1; i < count; ++i) {
        qint16 dx = 0;
        qint16 dy = 0;
        in >> dx >> dy;
        const qint32 previous = x;
        // The step pair (-32768, 0) is an escape: a full 32-bit point follows it, for jumps that a
        // 16-bit step cannot hold.
        if (dx == -32768 && dy == 0) {
            in >> x >> y;
        } else {
            x += dx;
            y += dy;
        }
        // Going from 179500 to -179500 is a step of -359000, so shift gains 360000 and the point
        // is placed at 180500, just past the east edge.
        if (x - previous > 180000)
            shift -= 360000;
        else if (x - previous < -180000)
            shift += 360000;
        ring.append(toUnitUnwrapped(x + shift, y));
    }
    // A short read leaves the stream in a failed state, and that state is reported here.
    return in.status() == QDataStream::Ok;
}

} // namespace

FallbackBasemap FallbackBasemap::fromData(const QByteArray &compressed) {
    FallbackBasemap map;
    const QByteArray data = qUncompress(compressed);
    // The eight bytes are the four-byte tag plus the 32-bit ring count.
    if (data.size() < 8 || !data.startsWith("HLB1"))
        return map;
    QDataStream in(data);
    in.setByteOrder(QDataStream::LittleEndian);
    in.skipRawData(4);
    quint32 rings = 0;
    in >> rings;
    for (quint32 r = 0; r < rings && in.status() == QDataStream::Ok; ++r) {
        quint32 count = 0;
        in >> count;
        // A count larger than the data cannot be real, and it would make reserve ask for a huge
        // ring. Every error returns an empty basemap, not the rings read so far.
        if (count < 3 || qsizetype(count) > data.size())
            return {};
        QList<QPointF> ring;
        if (!readRing(in, count, ring))
            return {};
        map.m_bounds.append(QPolygonF(ring).boundingRect());
        map.m_rings.append(std::move(ring));
    }
    if (in.status() != QDataStream::Ok)
        return {};
    return map;
}

const FallbackBasemap &FallbackBasemap::embedded() {
    // As a function-local static, the file is read on first use only, and that initialisation is
    // thread-safe.
    static const FallbackBasemap map = [] {
        QFile file(QStringLiteral(":/basemap/land-50m.hlb"));
        return file.open(QIODevice::ReadOnly) ? fromData(file.readAll()) : FallbackBasemap();
    }();
    return map;
}

qsizetype FallbackBasemap::pointCount() const {
    qsizetype total = 0;
    for (const auto &ring : m_rings)
        total += ring.size();
    return total;
}

QPainterPath FallbackBasemap::landPath(double zoom, QPointF offset) const {
    const double world = WebMercator::worldSize(zoom);
    QPainterPath path;
    // With winding fill, overlapping copies of rings drawn in the same direction stay filled where
    // odd-even filling would cut holes.
    path.setFillRule(Qt::WindingFill);
    for (const auto &ring : m_rings) {
        // The three copies, one world apart, cover views that cross the seam and rings continued
        // past x = 1.
        for (double copy : {-1.0, 0.0, 1.0}) {
            QPolygonF polygon;
            polygon.reserve(ring.size());
            for (const QPointF &p : ring)
                polygon.append((p + QPointF(copy, 0)) * world - offset);
            path.addPolygon(polygon);
            path.closeSubpath();
        }
    }
    return path;
}

QPainterPath FallbackBasemap::tilePath(const QRectF &unitArea, double size) const {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // A zoom-2 tile spans 0.25 of the unit square, so at 256 pixels the scale is 1024 and the
    // area's top-left lands at (0, 0).
    const double scale = size / unitArea.width();
    for (qsizetype r = 0; r < m_rings.size(); ++r) {
        for (double copy : {-1.0, 0.0, 1.0}) {
            // Each ring's stored bounds, shifted with the copy, skip copies that cannot reach the
            // tile.
            if (!m_bounds[r].translated(copy, 0).intersects(unitArea))
                continue;
            QPolygonF polygon;
            polygon.reserve(m_rings[r].size());
            for (const QPointF &p : m_rings[r])
                polygon.append((p + QPointF(copy, 0) - unitArea.topLeft()) * scale);
            path.addPolygon(polygon);
            path.closeSubpath();
        }
    }
    return path;
}
