#include "widgets/card_frame.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

CardFrame::CardFrame(int elevation, int radius, QWidget *parent)
    : QWidget(parent)
    , m_elevation(elevation)
    , m_radius(radius) {
    setAttribute(Qt::WA_TranslucentBackground, false);
    setAutoFillBackground(false);
}

void CardFrame::paintEvent(QPaintEvent *) {
    // Cards of one list share their size and colours: the drawn panel is kept and drawn again
    // until either changes.
    const QPalette &colours = palette();
    const qreal scale = devicePixelRatioF();
    const QString key = QStringLiteral("%1x%2@%3/%4/%5/%6/%7/%8")
                            .arg(width())
                            .arg(height())
                            .arg(scale)
                            .arg(m_elevation)
                            .arg(m_radius)
                            .arg(colours.color(QPalette::Window).rgba())
                            .arg(colours.color(QPalette::Base).rgba())
                            .arg(colours.color(QPalette::Mid).rgba());
    QPixmap panel;
    if (!QPixmapCache::find(key, &panel)) {
        panel = QPixmap(size() * scale);
        panel.setDevicePixelRatio(scale);
        panel.fill(Qt::transparent);
        QPainter painter(&panel);
        drawPanel(painter);
        painter.end();
        QPixmapCache::insert(key, panel);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, panel);
}

void CardFrame::drawPanel(QPainter &painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    const int margin = shadowMargin();
    const QRectF panel = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    // The shadow: rings that grow and fade, a little lower than the panel.
    painter.setPen(Qt::NoPen);
    const int rings = margin;
    for (int i = rings; i >= 1; --i) {
        const int alpha = (dark ? 40 : 22) * (rings - i + 1) / rings;
        painter.setBrush(QColor(0, 0, 0, alpha));
        const QRectF ring = panel.adjusted(-i, -i + m_elevation / 2.0, i, i + m_elevation / 2.0);
        painter.drawRoundedRect(ring, m_radius + i, m_radius + i);
    }
    // The outline keeps the card visible where the shadow does not show (dark surfaces).
    painter.setBrush(palette().color(QPalette::Base));
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.drawRoundedRect(panel, m_radius, m_radius);
}
