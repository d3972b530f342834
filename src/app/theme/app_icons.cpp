#include "theme/app_icons.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <memory>

namespace {

constexpr qreal kDisabledOpacity = 0.38;

// Draws an SVG document at whatever size and pixel density the icon is asked for, so the
// lines stay crisp on every screen instead of being scaled from a fixed picture. The document is
// read once, and each size it was drawn at is kept: cards and buttons paint their icons often.
class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(QByteArray svg)
        : m_svg(std::move(svg))
        , m_renderer(std::make_shared<QSvgRenderer>(m_svg)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override {
        const QPaintEngine *engine = painter->paintEngine();
        if (engine &&
            (engine->type() == QPaintEngine::Pdf || engine->type() == QPaintEngine::Picture)) {
            // Documents keep the lines as lines.
            painter->save();
            if (mode == QIcon::Disabled)
                painter->setOpacity(painter->opacity() * kDisabledOpacity);
            m_renderer->render(painter, rect);
            painter->restore();
            return;
        }
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap drawn = scaledPixmap(rect.size() * scale, mode, state, scale);
        painter->drawPixmap(rect, drawn);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // size is in device pixels already; scale is the density it is meant for.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        const QString key = QStringLiteral("%1x%2/%3/%4")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(int(mode))
                                .arg(scale);
        if (auto found = m_drawn.constFind(key); found != m_drawn.constEnd())
            return *found;
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            if (mode == QIcon::Disabled)
                painter.setOpacity(kDisabledOpacity);
            m_renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        }
        QPixmap pixmap = QPixmap::fromImage(image);
        pixmap.setDevicePixelRatio(scale);
        if (m_drawn.size() < kKeptSizes)
            m_drawn.insert(key, pixmap);
        return pixmap;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }

    QIconEngine *clone() const override { return new SvgIconEngine(*this); }

    QString key() const override { return QStringLiteral("HalvoraSvgIcon"); }

private:
    static constexpr int kKeptSizes = 16;

    QByteArray m_svg;
    std::shared_ptr<QSvgRenderer> m_renderer;
    QHash<QString, QPixmap> m_drawn;
};

} // namespace

QIcon appIcon(const QString &name, const QColor &color, int size) {
    Q_UNUSED(size); // the icon draws itself at the size it is shown in
    static QHash<QString, QIcon> cache;
    const QString key = name + QLatin1Char('|') + color.name(QColor::HexArgb);
    if (auto found = cache.constFind(key); found != cache.constEnd()) {
        return *found;
    }
    QFile file(QStringLiteral(":/icons/%1.svg").arg(name));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray svg = file.readAll();
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    const QIcon icon(new SvgIconEngine(svg));
    cache.insert(key, icon);
    return icon;
}
