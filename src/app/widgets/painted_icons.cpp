/*
 * Draws every icon through one helper that paints a 48-unit picture twice, on a 48 and a 96 pixel
 * transparent pixmap, with a 3.5-wide round-capped pen in the given colour, and bundles both into
 * one QIcon. Each public function only supplies a drawing lambda in that 48-unit space centred at
 * (24, 24); filled shapes switch to a brush and drop the pen themselves.
 */
#include "widgets/painted_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>
#include <functional>

namespace PaintedIcons {

namespace {

constexpr int kSide = 48; // drawn at 48 px, scaled down crisply by QIcon

QIcon paint(const QColor &color, const std::function<void(QPainter &)> &draw) {
    QIcon icon;
    for (const int scale : {1, 2}) {
        // The pixmap has kSide * scale real pixels and the painter is scaled by the same factor,
        // so the drawing code always works in 48 units: at scale 2 the same strokes land on 96
        // pixels.
        QPixmap pixmap(kSide * scale, kSide * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        QPen pen(color, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        draw(painter);
        painter.end();
        // Marked with its ratio only after painting, so the 96-pixel copy counts as 48 logical
        // pixels and serves screens with a device pixel ratio of 2.
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon themeMode(bool dark, const QColor &color) {
    return paint(color, [dark, color](QPainter &p) {
        if (dark) {
            p.drawEllipse(QPointF(24, 24), 8, 8);
            for (int i = 0; i < 8; ++i) {
                // Eight rays at 45-degree steps, each running from radius 13 to 18, so a 5-unit
                // gap separates them from the radius-8 disc.
                const double angle = i * M_PI / 4;
                p.drawLine(QPointF(24 + 13 * qCos(angle), 24 + 13 * qSin(angle)),
                           QPointF(24 + 18 * qCos(angle), 24 + 18 * qSin(angle)));
            }
        } else {
            QPainterPath moon;
            moon.addEllipse(QPointF(24, 24), 16, 16);
            QPainterPath bite;
            // A radius-13 circle set right of and above the centre, cut out of the radius-16 disc,
            // leaves a crescent on the lower left.
            bite.addEllipse(QPointF(33, 17), 13, 13);
            p.setBrush(color);
            p.setPen(Qt::NoPen);
            p.drawPath(moon.subtracted(bite));
        }
    });
}

QIcon language(const QColor &color) {
    return paint(color, [](QPainter &p) {
        p.drawEllipse(QPointF(24, 24), 17, 17);
        p.drawEllipse(QPointF(24, 24), 7.5, 17);
        // The equator spans the full diameter (24 ± 17); the parallels at y 15 and 33 sit 9 off
        // centre, where the circle is about 14.4 wide each side, so 10 to 38 stays inside it.
        p.drawLine(QPointF(7, 24), QPointF(41, 24));
        p.drawLine(QPointF(10, 15), QPointF(38, 15));
        p.drawLine(QPointF(10, 33), QPointF(38, 33));
    });
}

QIcon settings(const QColor &color) {
    return paint(color, [color](QPainter &p) {
        QPainterPath gear;
        const int teeth = 8;
        for (int i = 0; i < teeth * 2; ++i) {
            // Sixteen segments of pi/8 each, shifted back half a segment so segment 0 is centred
            // on angle 0; even segments run at radius 18 (teeth), odd ones at 14, and the
            // lineTo(a) draws the radial step between them.
            const double angle = i * M_PI / teeth - M_PI / (teeth * 2);
            const double next = (i + 1) * M_PI / teeth - M_PI / (teeth * 2);
            const double radius = (i % 2 == 0) ? 18 : 14;
            const QPointF a(24 + radius * qCos(angle), 24 + radius * qSin(angle));
            const QPointF b(24 + radius * qCos(next), 24 + radius * qSin(next));
            if (i == 0) {
                gear.moveTo(a);
            } else {
                gear.lineTo(a);
            }
            gear.lineTo(b);
        }
        gear.closeSubpath();
        QPainterPath hole;
        hole.addEllipse(QPointF(24, 24), 6, 6);
        p.setBrush(color);
        p.setPen(Qt::NoPen);
        p.drawPath(gear.subtracted(hole));
    });
}

QIcon jobs(const QColor &color) {
    return paint(color, [](QPainter &p) {
        p.drawRoundedRect(QRectF(9, 7, 30, 34), 4, 4);
        // Three rows, each a small tick (down 2, then up 4) followed by an 8-unit text line.
        for (const int y : {17, 25, 33}) {
            p.drawLine(QPointF(15, y), QPointF(17, y + 2));
            p.drawLine(QPointF(17, y + 2), QPointF(21, y - 2));
            p.drawLine(QPointF(25, y), QPointF(33, y));
        }
    });
}

QIcon visibility(bool visible, const QColor &color) {
    return paint(color, [visible](QPainter &p) {
        QPainterPath eye;
        eye.moveTo(5, 24);
        // Two quadratic curves between (5, 24) and (43, 24), pulled 20 up and 20 down, make the
        // almond outline.
        eye.quadTo(24, 4, 43, 24);
        eye.quadTo(24, 44, 5, 24);
        p.drawPath(eye);
        p.drawEllipse(QPointF(24, 24), 6, 6);
        if (!visible) {
            p.drawLine(QPointF(9, 39), QPointF(39, 9));
        }
    });
}

QIcon check(const QColor &color) {
    return paint(color, [](QPainter &p) {
        p.drawLine(QPointF(10, 25), QPointF(20, 35));
        p.drawLine(QPointF(20, 35), QPointF(39, 13));
    });
}

} // namespace PaintedIcons
