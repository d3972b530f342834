/*
 * Draws the busy logo from an SVG resource whose colours are rewritten for a light or dark window
 * background. The constructor creates the renderer, connects its repaint signal to update() so
 * each animation frame is redrawn, and loads the drawing. A palette change loads it again in the
 * other colours, and each paint renders it into a centred square.
 */
#include "widgets/halvora_progress_indicator.h"

#include "theme/app_theme.h"

#include <QEvent>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Lightness runs from 0 to 255, so a window colour of lightness 40 counts as dark and one of 200
// as light.
bool onDarkBackground(const QWidget *widget) {
    return widget->palette().color(QPalette::Window).lightness() < 128;
}

} // namespace

HalvoraProgressIndicator::HalvoraProgressIndicator(int size, QWidget *parent)
    : QLabel(parent)
    , m_size(size) {
    setObjectName(QStringLiteral("progressIndicator"));
    setMinimumSize(size, size);
    m_renderer = new QSvgRenderer(this);
    // The arc turns through the drawing's own animation; every new frame is painted.
    connect(m_renderer, &QSvgRenderer::repaintNeeded, this, qOverload<>(&QWidget::update));
    loadLogo();
}

QByteArray HalvoraProgressIndicator::logoSvg(bool dark) {
    QFile file(QStringLiteral(":/assets/halvora_logo.svg"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray svg = file.readAll();
    // The drawing is written in the light theme's colours; dark surfaces get lighter ones.
    const LogoColors light = logoColors(false);
    const LogoColors shown = logoColors(dark);
    const auto swap = [&svg](const QColor &from, const QColor &to) {
        // Colours in the file are matched only in uppercase hex form; the same colour written in
        // lowercase is left as it is.
        svg.replace(from.name(QColor::HexRgb).toUpper().toLatin1(),
                    to.name(QColor::HexRgb).toLatin1());
    };
    swap(light.ink, shown.ink);
    swap(light.accent, shown.accent);
    swap(light.track, shown.track);
    return svg;
}

void HalvoraProgressIndicator::loadLogo() {
    m_renderer->load(logoSvg(onDarkBackground(this)));
    update();
}

void HalvoraProgressIndicator::changeEvent(QEvent *event) {
    if (event->type() == QEvent::PaletteChange) {
        loadLogo();
    }
    QLabel::changeEvent(event);
}

void HalvoraProgressIndicator::paintEvent(QPaintEvent *event) {
    Q_UNUSED(event);
    // With size 50, a 200 by 80 widget gets a 50-pixel square at (75, 15), while a 40 by 100
    // widget shrinks it to 40 pixels at (0, 30).
    const int side = qMin(m_size, qMin(width(), height()));
    const QRect square((width() - side) / 2, (height() - side) / 2, side, side);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_renderer->render(&painter, square);
}
