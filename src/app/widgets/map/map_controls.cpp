/*
 * Builds the map's round buttons. Each keeps its control symbol's name and draws that symbol again
 * as its icon whenever the dark mode changes.
 */
#include "widgets/map/map_controls.h"

#include "widgets/map/event_symbols.h"

MapRoundButton::MapRoundButton(const QString &symbol, const QString &objectName, QWidget *parent)
    : QToolButton(parent)
    , m_symbol(symbol) {
    setObjectName(objectName);
    setFixedSize(40, 40);
    setIconSize(QSize(22, 22));
    setCursor(Qt::PointingHandCursor);
    setDarkMode(false);
}

void MapRoundButton::setDarkMode(bool dark) {
    const QColor fill = dark ? QColor(0x42, 0x42, 0x42) : Qt::white;
    const QColor ink = dark ? Qt::white : Qt::black;
    setIcon(QIcon(EventSymbols::controlPixmap(m_symbol, 22, ink, devicePixelRatioF())));
    // A radius of 20 on the fixed 40 x 40 size makes the button a circle.
    setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border: 1px solid %2; "
                       "border-radius: 20px; }")
            .arg(fill.name(), dark ? QStringLiteral("#616161") : QStringLiteral("#BDBDBD")));
}
