/*
 * Draws marker and cluster images on demand and keeps each one in m_sprites under a key made from
 * its kind, symbol, colour and pixel ratio, so a repeated request returns the stored pixmap
 * without drawing again. Both drawers start from a transparent square of kSpriteSize logical
 * pixels and paint centred shapes within it.
 */
#include "widgets/map/marker_sprites.h"

#include "widgets/map/event_symbols.h"

#include <QPainter>

namespace {

// The backing store is kSpriteSize times the pixel ratio in device pixels, and setting the ratio
// keeps painting in logical units: at ratio 2, a 46 sprite is a 92-pixel image drawn as 46.
QPixmap blank(qreal devicePixelRatio) {
    QPixmap pixmap(QSize(MarkerSprites::kSpriteSize, MarkerSprites::kSpriteSize) *
                   devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A square of the given size centred in the sprite: size 30 gives an offset of (46 - 30) / 2 = 8.
QRectF centred(double size) {
    const double offset = (MarkerSprites::kSpriteSize - size) / 2;
    return {offset, offset, size, size};
}

} // namespace

const QPixmap &MarkerSprites::marker(NoltEventType symbolType, const QColor &color,
                                     qreal devicePixelRatio) {
    // The leading "m" or "c" keeps marker keys apart from cluster keys in the one hash. rgba()
    // includes alpha, so colours that differ only in transparency get separate sprites.
    const QString key =
        QStringLiteral("m%1/%2/%3").arg(int(symbolType)).arg(color.rgba()).arg(devicePixelRatio);
    auto found = m_sprites.find(key);
    if (found != m_sprites.end())
        return *found;
    QPixmap pixmap = blank(devicePixelRatio);
    QPainter painter(&pixmap);
    using EventSymbols::Style;
    EventSymbols::drawType(painter, symbolType, centred(31), Qt::black, Style::TwoTone);
    EventSymbols::drawType(painter, symbolType, centred(32), Qt::black, Style::Bold);
    EventSymbols::drawType(painter, symbolType, centred(30), color, Style::Filled);
    painter.end();
    // The returned reference points at the copy stored in m_sprites.
    return *m_sprites.insert(key, pixmap);
}

const QPixmap &MarkerSprites::cluster(const QColor &color, qreal devicePixelRatio) {
    const QString key = QStringLiteral("c%1/%2").arg(color.rgba()).arg(devicePixelRatio);
    auto found = m_sprites.find(key);
    if (found != m_sprites.end())
        return *found;
    QPixmap pixmap = blank(devicePixelRatio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(centred(45));
    painter.setBrush(color);
    painter.drawEllipse(centred(38));
    painter.end();
    return *m_sprites.insert(key, pixmap);
}
