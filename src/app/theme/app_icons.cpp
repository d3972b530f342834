#include "theme/app_icons.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QPixmap>

QIcon appIcon(const QString &name, const QColor &color, int size) {
    static QHash<QString, QIcon> cache;
    const QString key = name + QLatin1Char('|') + color.name(QColor::HexArgb) + QLatin1Char('|') +
                        QString::number(size);
    if (auto found = cache.constFind(key); found != cache.constEnd()) {
        return *found;
    }
    QFile file(QStringLiteral(":/icons/%1.svg").arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray svg = file.readAll();
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    QIcon icon;
    // Drawn at twice the size as well, for high-density screens.
    for (int scale : {1, 2}) {
        QImage image;
        const QByteArray sized = QByteArray(svg).replace(
            "width=\"24\" height=\"24\"",
            QStringLiteral("width=\"%1\" height=\"%1\"").arg(size * scale).toLatin1());
        if (image.loadFromData(sized, "SVG")) {
            QPixmap pixmap = QPixmap::fromImage(image);
            pixmap.setDevicePixelRatio(scale);
            icon.addPixmap(pixmap);
        }
    }
    cache.insert(key, icon);
    return icon;
}
