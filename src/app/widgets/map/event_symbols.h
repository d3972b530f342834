#pragma once

#include "models/nolt_event_type.h"

#include <QColor>
#include <QPainterPath>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

// The drawings of the activity map: one symbol per event type (thirteen) and the
// symbols of the map's controls, each a path in a 24 x 24 box.
namespace EventSymbols {

enum class Style {
    Filled,  // the symbol filled with the colour
    Bold,    // a heavy outline
    TwoTone, // a soft shadow under a light fill
};

QPainterPath typePath(NoltEventType type);
// The type whose symbol a map marker uses: eight types have their own, the other
// five share the symbol of Unknown.
NoltEventType markerSymbolType(NoltEventType type);
void drawType(QPainter &painter, NoltEventType type, const QRectF &box, const QColor &color,
              Style style = Style::Filled);
QPixmap typePixmap(NoltEventType type, int size, const QColor &color, qreal devicePixelRatio = 1);

// Control symbols: "filter", "reset", "plus", "minus", "close", "back", "caret_down",
// "caret_up", "play", "stop", "accessibility", "information", "clock", "person",
// "pin", "event", "file", "message", "dot", "export", "retry".
QPainterPath controlPath(const QString &name);
QPixmap controlPixmap(const QString &name, int size, const QColor &color,
                      qreal devicePixelRatio = 1);

} // namespace EventSymbols
