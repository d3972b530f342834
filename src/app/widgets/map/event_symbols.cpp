/*
 * Builds every symbol as a QPainterPath in a 24 x 24 box, from circles, rounded rectangles,
 * polygons and stroked lines joined with united, subtracted and intersected, so each result is one
 * fillable outline with its holes cut in. typePath and controlPath return the raw paths. drawType
 * scales a type's path into any box and paints it in one of three styles, and typePixmap and
 * controlPixmap render into a transparent pixmap sized for the device pixel ratio. No state is
 * kept between calls: each call builds its path again.
 */
#include "widgets/map/event_symbols.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace EventSymbols {

namespace {

QPainterPath circle(double cx, double cy, double r) {
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), r, r);
    return p;
}

// The default radius rounds corners by 1.5 units, and a radius of 0 gives sharp corners, as the
// clipping box in person() needs.
QPainterPath rect(double x, double y, double w, double h, double radius = 1.5) {
    QPainterPath p;
    p.addRoundedRect(QRectF(x, y, w, h), radius, radius);
    return p;
}

// Closing the subpath joins the last point back to the first, so callers never repeat the starting
// point.
QPainterPath polygon(std::initializer_list<QPointF> points) {
    QPainterPath p;
    p.addPolygon(QPolygonF(QList<QPointF>(points)));
    p.closeSubpath();
    return p;
}

// A stroke of the given width around an open path, as a fillable outline.
QPainterPath line(const QPainterPath &path, double width) {
    // Round caps reach half the width past each end, so a stroke of width 2.6 runs 1.3 units
    // beyond its first and last points.
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

// The first point starts the path with moveTo and every later one draws a segment to it, so the
// line stays open; an empty list gives an empty path.
QPainterPath polyline(std::initializer_list<QPointF> points, double width) {
    QPainterPath p;
    bool first = true;
    for (const QPointF &point : points) {
        if (first)
            p.moveTo(point);
        else
            p.lineTo(point);
        first = false;
    }
    return line(p, width);
}

// Five points make a page whose top-right corner is cut on the diagonal from (15, 2) to (20, 7).
QPainterPath document() {
    return polygon({{5, 2}, {15, 2}, {20, 7}, {20, 22}, {5, 22}});
}

// A ring of outer radius 5 and inner radius 2 around (7.5, 12), with a bar from x 11 to 22 and two
// short blocks hanging under it.
QPainterPath key() {
    QPainterPath p = circle(7.5, 12, 5);
    p = p.subtracted(circle(7.5, 12, 2));
    p = p.united(rect(11, 10.5, 11, 3, 0.5));
    p = p.united(rect(17, 13, 2.5, 4, 0.5));
    p = p.united(rect(20, 13, 2, 3, 0.5));
    return p;
}

// The body is an ellipse starting at y 12.5, clipped by a sharp box that ends at y 22, so only its
// upper part is kept and it has a flat base. With scale 0.8 the head radius is 3.2 and the body is
// 11.2 wide, so two people at 8.5 and 15.5 overlap and unite into one outline.
QPainterPath person(double cx, double scale) {
    QPainterPath p = circle(cx, 7, 4 * scale);
    QPainterPath body;
    body.addEllipse(QRectF(cx - 7 * scale, 12.5, 14 * scale, 12));
    p = p.united(body.intersected(rect(0, 12.5, 24, 9.5, 0)));
    return p;
}

} // namespace

// Each known type returns from its case; Unknown breaks out of the switch and gets the question
// mark built after it.
QPainterPath typePath(NoltEventType type) {
    switch (type) {
    case NoltEventType::KeyAccess: // a key
        return key();
    case NoltEventType::NoltDownload: // an arrow onto a tray
        return polygon({{9, 2}, {15, 2}, {15, 10}, {19.5, 10}, {12, 17}, {4.5, 10}, {9, 10}})
            .united(rect(3, 19, 18, 3, 1));
    case NoltEventType::NoltRegistered: // a stamped seal
        return circle(12, 10, 8)
            .subtracted(circle(12, 10, 4.5))
            .united(circle(12, 10, 2.5))
            .united(polygon({{7, 16}, {10, 17.5}, {8, 23}, {6.5, 20.5}, {4, 21}}))
            .united(polygon({{17, 16}, {14, 17.5}, {16, 23}, {17.5, 20.5}, {20, 21}}));
    case NoltEventType::NoltAccess: // an open padlock
        // The shackle ends at (17, 6.5) and does not come back down to the body, which leaves it
        // open; the keyhole is subtracted after the union, so it cuts through the body.
        return rect(4, 11, 16, 11, 2)
            .united(polyline({{8, 11}, {8, 7}, {9.5, 3.5}, {13, 2.5}, {16, 4}, {17, 6.5}}, 2.6))
            .subtracted(circle(12, 16, 1.8));
    case NoltEventType::OwnershipChanged: // a crown
        return polygon({{3, 8}, {8, 12}, {12, 4}, {16, 12}, {21, 8}, {19, 19}, {5, 19}})
            .united(rect(5, 20, 14, 2.5, 1));
    case NoltEventType::SharedUserChanged: // two people
        return person(8.5, 0.8).united(person(15.5, 0.8));
    case NoltEventType::LicenseUpdated: // a document with a pencil
        // A pencil slightly larger than the one united back is cut out first, which leaves a thin
        // gap that separates the pencil from the page.
        return document()
            .subtracted(polygon({{9, 19}, {10, 15}, {18, 7}, {21, 10}, {13, 18}}))
            .united(polygon({{10, 20}, {11, 16.5}, {18.5, 9}, {20, 10.5}, {12.5, 18}}));
    case NoltEventType::LicenseSigned: // a document with a tick
        return document().subtracted(polyline({{8, 13}, {11, 16.5}, {17, 9}}, 2.6));
    case NoltEventType::CounterUpdate: // a counter
        return rect(3, 5, 18, 14, 2)
            .subtracted(rect(6, 8, 5, 8, 1))
            .subtracted(rect(13, 8, 5, 8, 1));
    case NoltEventType::MetaDataUpdate: // a tag
        return polygon({{2, 12}, {10, 4}, {21, 4}, {21, 20}, {10, 20}})
            .subtracted(circle(16.5, 12, 2));
    case NoltEventType::NoltHeaderDownload: // a document top with a small arrow
        return rect(3, 3, 18, 7, 1.5)
            .united(polygon({{10, 12}, {14, 12}, {14, 16}, {17, 16}, {12, 21}, {7, 16}, {10, 16}}));
    case NoltEventType::NoltCreated: // a document with a plus
        return document()
            .subtracted(rect(11, 9, 3, 10, 0.5))
            .subtracted(rect(7.5, 12.5, 10, 3, 0.5));
    case NoltEventType::Unknown: // a question in a circle
        break;
    }
    // The curve is stroked into an outline before it is subtracted, so the mark and its dot are
    // holes in a filled disc.
    return circle(12, 12, 10)
        .subtracted(line(
            [] {
                QPainterPath p;
                p.moveTo(8.5, 9);
                p.cubicTo(8.5, 5, 15.5, 5, 15.5, 9);
                p.cubicTo(15.5, 11.5, 12, 11.5, 12, 14.5);
                return p;
            }(),
            2.6))
        .subtracted(circle(12, 18, 1.6));
}

NoltEventType markerSymbolType(NoltEventType type) {
    switch (type) {
    case NoltEventType::KeyAccess:
    case NoltEventType::NoltDownload:
    case NoltEventType::NoltRegistered:
    case NoltEventType::NoltAccess:
    case NoltEventType::OwnershipChanged:
    case NoltEventType::SharedUserChanged:
    case NoltEventType::LicenseUpdated:
    case NoltEventType::LicenseSigned:
        // Only these eight types keep their own symbol; every other type, including Unknown
        // itself, falls to the default.
        return type;
    default:
        return NoltEventType::Unknown;
    }
}

void drawType(QPainter &painter, NoltEventType type, const QRectF &box, const QColor &color,
              Style style) {
    // save and restore keep the translate, scale, pen and brush from leaking into the caller's
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // Scaling by box size / 24 maps the 24-unit drawing onto the box: a 48 x 48 box gives a factor
    // of 2, and a box that is not square stretches the symbol.
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    const QPainterPath path = typePath(type);
    switch (style) {
    case Style::Filled:
        painter.fillPath(path, color);
        break;
    case Style::Bold:
        // The pen width is in symbol units and is scaled as well, so 2.2 becomes 4.4 pixels in a
        // 48 box; the holes of the path are outlined too.
        painter.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        break;
    case Style::TwoTone: {
        QColor shade = color;
        shade.setAlphaF(0.35);
        // The shadow is the same path moved 0.8 units right and down at alpha 0.35, and the fill
        // at alpha 0.6 is painted over it afterwards.
        painter.fillPath(path.translated(0.8, 0.8), shade);
        QColor light = color;
        light.setAlphaF(0.6);
        painter.fillPath(path, light);
        break;
    }
    }
    painter.restore();
}

QPixmap typePixmap(NoltEventType type, int size, const QColor &color, qreal devicePixelRatio) {
    // The pixmap has size times the ratio in real pixels (18 at ratio 2 gives 36 x 36), while
    // setDevicePixelRatio lets painting use the logical size.
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's contents are not defined, so it is cleared to transparent before anything is
    // drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    drawType(painter, type, QRectF(0, 0, size, size), color);
    return pixmap;
}

// Names must match exactly; an unknown name returns an empty path, which gives controlPixmap a
// fully transparent image.
QPainterPath controlPath(const QString &name) {
    if (name == QLatin1String("filter"))
        return polygon({{3, 4}, {21, 4}, {14, 12.5}, {14, 20}, {10, 22}, {10, 12.5}});
    if (name == QLatin1String("reset")) {
        QPainterPath arc;
        // The arc starts at 120 degrees on a circle of radius 8 around (12, 12) and sweeps 290
        // degrees, leaving a 70-degree gap where the arrowhead sits.
        arc.arcMoveTo(QRectF(4, 4, 16, 16), 120);
        arc.arcTo(QRectF(4, 4, 16, 16), 120, 290);
        return line(arc, 2.6).united(polygon({{2, 3}, {10, 5}, {4, 11}}));
    }
    if (name == QLatin1String("plus"))
        return rect(10.5, 4, 3, 16, 1).united(rect(4, 10.5, 16, 3, 1));
    if (name == QLatin1String("minus"))
        return rect(4, 10.5, 16, 3, 1);
    if (name == QLatin1String("close"))
        return polyline({{6, 6}, {18, 18}}, 2.6).united(polyline({{18, 6}, {6, 18}}, 2.6));
    if (name == QLatin1String("back"))
        return polyline({{20, 12}, {5, 12}}, 2.6)
            .united(polyline({{11, 5}, {4, 12}, {11, 19}}, 2.6));
    if (name == QLatin1String("caret_down"))
        return polygon({{6, 9}, {18, 9}, {12, 16}});
    if (name == QLatin1String("caret_up"))
        return polygon({{6, 15}, {18, 15}, {12, 8}});
    if (name == QLatin1String("play"))
        return polygon({{7, 4}, {20, 12}, {7, 20}});
    if (name == QLatin1String("stop"))
        return rect(6, 6, 12, 12, 1.5);
    if (name == QLatin1String("accessibility"))
        return circle(12, 12, 11)
            .subtracted(circle(12, 12, 9.3))
            .united(circle(12, 6.5, 1.8))
            .united(polyline({{6.5, 9.5}, {12, 10.5}, {17.5, 9.5}}, 1.8))
            .united(polyline({{12, 10.5}, {12, 14}, {9, 19}}, 1.8))
            .united(polyline({{12, 14}, {15, 19}}, 1.8));
    if (name == QLatin1String("information"))
        return circle(12, 12, 10)
            .subtracted(rect(10.8, 10, 2.4, 8, 0.5))
            .subtracted(circle(12, 7, 1.4));
    if (name == QLatin1String("clock"))
        return circle(12, 12, 10)
            .subtracted(circle(12, 12, 8))
            .united(polyline({{12, 6.5}, {12, 12}, {16, 14}}, 2));
    if (name == QLatin1String("person"))
        return person(12, 1);
    if (name == QLatin1String("pin"))
        return polygon({{12, 23}, {5.5, 13}, {18.5, 13}})
            .united(circle(12, 9.5, 7))
            .subtracted(circle(12, 9.5, 2.6));
    if (name == QLatin1String("event"))
        return rect(3, 5, 18, 17, 2)
            .subtracted(rect(5, 10, 14, 10, 1))
            .united(rect(7, 2, 2.5, 5, 1))
            .united(rect(14.5, 2, 2.5, 5, 1))
            .united(rect(12, 14, 5, 4, 0.5));
    if (name == QLatin1String("file"))
        return document();
    if (name == QLatin1String("message"))
        return rect(2, 3, 20, 14, 2).united(polygon({{6, 16}, {11, 16}, {6, 21}}));
    if (name == QLatin1String("dot"))
        return circle(12, 12, 8);
    if (name == QLatin1String("export"))
        return polygon({{9, 14}, {15, 14}, {15, 8}, {19, 8}, {12, 1.5}, {5, 8}, {9, 8}})
            .united(polyline({{3, 14}, {3, 21}, {21, 21}, {21, 14}}, 2.4));
    // The retry symbol is the reset path, reached by calling this function once more.
    if (name == QLatin1String("retry"))
        return controlPath(QStringLiteral("reset"));
    return {};
}

QPixmap controlPixmap(const QString &name, int size, const QColor &color, qreal devicePixelRatio) {
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The painter is local, so no save or restore is needed; a size of 22 scales by 22 / 24.
    painter.scale(size / 24.0, size / 24.0);
    painter.fillPath(controlPath(name), color);
    return pixmap;
}

} // namespace EventSymbols
