#pragma once

#include "models/nolt_event_type.h"

#include <QColor>
#include <QHash>
#include <QPixmap>

// Ready-drawn marker and cluster images, made once per symbol, colour and pixel
// ratio: a marker is the type's two-tone symbol at 31 and bold symbol at 32 in
// black under the filled symbol at 30 in the severity's colour; a cluster is a
// black disc of 45 under a disc of 38 in the cluster's colour.
class MarkerSprites {
public:
    static constexpr int kMarkerSize = 30;
    static constexpr int kClusterSize = 41;
    static constexpr int kSpriteSize = 46;

    const QPixmap &marker(NoltEventType symbolType, const QColor &color, qreal devicePixelRatio);
    const QPixmap &cluster(const QColor &color, qreal devicePixelRatio);
    void clear() { m_sprites.clear(); }

private:
    QHash<QString, QPixmap> m_sprites;
};
