/*
 * Paints the demo's four pictures into QImages and saves them: a PNG bar chart of regional
 * revenue, a PNG world map with customer sites, a JPEG harbour scene and a PNG logo on a
 * transparent background. Each writer creates its own image and painter and ends the painter
 * before saving. Saving goes through save, which creates the folder and throws if the image cannot
 * be written. Random detail comes from mt19937 engines with fixed seeds, so the scattered shapes
 * repeat from run to run.
 */
#include "demo_pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <random>
#include <stdexcept>

namespace demo_pictures {

namespace {

// quality -1 keeps the format's default; only the JPEG picture passes a value, 88.
void save(const QImage &image, const QString &path, const char *format, int quality = -1) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, format, quality))
        throw std::runtime_error("cannot write " + path.toStdString());
}

const QColor kInk(0x1d, 0x2b, 0x3a);
const QColor kAccent(0x2e, 0x7d, 0xd1);

} // namespace

void writeRevenueChart(const QString &path) {
    QImage image(1200, 800, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont title = painter.font();
    title.setPixelSize(40);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(kInk);
    painter.drawText(QRect(60, 30, 1080, 60), Qt::AlignLeft,
                     QStringLiteral("Revenue by region, Q3 2024"));

    const std::array<const char *, 5> regions = {"North", "South", "East", "West", "Central"};
    const std::array<std::array<double, 3>, 5> values = {
        {{4.2, 4.8, 5.1}, {3.1, 3.0, 3.6}, {5.6, 6.1, 6.9}, {2.4, 2.9, 3.2}, {3.8, 4.1, 4.0}}};
    const std::array<QColor, 3> monthColours = {QColor(0x9e, 0xc5, 0xfe), QColor(0x5b, 0x9b, 0xf0),
                                                kAccent};
    // The plot covers 0 to 7 M€ over 560 pixels, so one million is 80 pixels.
    const QRect plot(120, 130, 1020, 560);
    QFont axis = painter.font();
    axis.setPixelSize(22);
    axis.setBold(false);
    painter.setFont(axis);
    painter.setPen(QColor(0xd0, 0xd7, 0xde));
    // Draws eight grid lines for 0 to 7 M€, each labelled on its left. The pen switches to ink for
    // the label and back to grey for the next line.
    for (int step = 0; step <= 7; ++step) {
        const int y = plot.bottom() - step * plot.height() / 7;
        painter.drawLine(plot.left(), y, plot.right(), y);
        painter.setPen(kInk);
        painter.drawText(QRect(20, y - 14, 90, 28), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("%1 M€").arg(step));
        painter.setPen(QColor(0xd0, 0xd7, 0xde));
    }
    // Each of the five regions gets a 204-pixel group. Its three month bars are 40 wide at a
    // 46-pixel pitch starting 30 in, so they cover pixels 30 to 162 of the group.
    const int group = plot.width() / int(regions.size());
    for (std::size_t r = 0; r < regions.size(); ++r) {
        const int x0 = plot.left() + int(r) * group + 30;
        for (int m = 0; m < 3; ++m) {
            // Heights are truncated to whole pixels. North in July, 4.2 / 7 of 560, comes to about
            // 336.
            const int height = int(values[r][m] / 7.0 * plot.height());
            painter.fillRect(QRect(x0 + m * 46, plot.bottom() - height, 40, height),
                             monthColours[m]);
        }
        painter.setPen(kInk);
        painter.drawText(QRect(x0 - 20, plot.bottom() + 10, 180, 30), Qt::AlignHCenter,
                         QString::fromLatin1(regions[r]));
    }
    const std::array<const char *, 3> months = {"July", "August", "September"};
    for (int m = 0; m < 3; ++m) {
        // The legend sits at the top right, level with the title, with one swatch and label every
        // 150 pixels from x = 700.
        painter.fillRect(QRect(700 + m * 150, 60, 22, 22), monthColours[m]);
        painter.drawText(QRect(730 + m * 150, 56, 118, 30), Qt::AlignLeft,
                         QString::fromLatin1(months[m]));
    }
    painter.end();
    save(image, path, "PNG");
}

void writeCustomerMap(const QString &path) {
    QImage image(1400, 700, QImage::Format_RGB32);
    image.fill(QColor(0xe8, 0xf1, 0xfa));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Land as soft blobs in the rough places of the continents (equirectangular, 1400 x 700).
    const auto project = [](double latitude, double longitude) {
        return QPointF((longitude + 180.0) / 360.0 * 1400.0, (90.0 - latitude) / 180.0 * 700.0);
    };
    struct Blob {
        double latitude, longitude, width, height;
    };
    // Each blob is an ellipse centred on a latitude and longitude; its width and height are in
    // pixels, not degrees.
    const std::array<Blob, 9> land = {{{50, -100, 330, 190},
                                       {15, -90, 120, 90},
                                       {-15, -60, 170, 260},
                                       {50, 15, 200, 120},
                                       {5, 20, 230, 300},
                                       {50, 90, 420, 190},
                                       {20, 80, 140, 110},
                                       {-25, 135, 170, 120},
                                       {65, -40, 110, 70}}};
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xcf, 0xdc, 0xc4));
    for (const Blob &blob : land) {
        const QPointF centre = project(blob.latitude, blob.longitude);
        painter.drawEllipse(centre, blob.width / 2, blob.height / 2);
    }
    struct Site {
        double latitude, longitude;
        int customers;
    };
    const std::array<Site, 12> sites = {{{51.9, 4.5, 9},
                                         {53.5, 10.0, 6},
                                         {39.5, -0.4, 4},
                                         {1.3, 103.8, 8},
                                         {35.1, 129.0, 5},
                                         {-23.9, -46.3, 4},
                                         {-29.9, 31.0, 3},
                                         {49.3, -123.1, 5},
                                         {-33.9, 151.2, 4},
                                         {35.4, 139.6, 6},
                                         {-4.0, 39.7, 2},
                                         {45.5, -73.6, 3}}};
    for (const Site &site : sites) {
        const QPointF at = project(site.latitude, site.longitude);
        // The dot grows with the customer count. Nine customers give radius 6 + 19.8 = 25.8, a
        // glow of radius 51.6 that fades to transparent, and a solid centre of radius 12.9.
        const double radius = 6 + site.customers * 2.2;
        QRadialGradient glow(at, radius * 2);
        glow.setColorAt(0, QColor(46, 125, 209, 150));
        glow.setColorAt(1, QColor(46, 125, 209, 0));
        painter.setBrush(glow);
        painter.drawEllipse(at, radius * 2, radius * 2);
        painter.setBrush(kAccent);
        painter.drawEllipse(at, radius / 2, radius / 2);
    }
    QFont font = painter.font();
    font.setPixelSize(32);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(kInk);
    painter.drawText(QRect(30, 20, 900, 50), Qt::AlignLeft, QStringLiteral("Customer sites, 2024"));
    painter.end();
    save(image, path, "PNG");
}

void writeHarbourAtDusk(const QString &path) {
    const int width = 1600;
    const int height = 1000;
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The horizon is at 62 % of the height, 620 pixels; the sky, hills, quay and sea all meet at
    // that line.
    QLinearGradient sky(0, 0, 0, height * 0.62);
    sky.setColorAt(0, QColor(0x1b, 0x24, 0x4a));
    sky.setColorAt(0.55, QColor(0xc2, 0x5b, 0x6f));
    sky.setColorAt(1, QColor(0xf6, 0xb2, 0x6b));
    painter.fillRect(QRect(0, 0, width, int(height * 0.62)), sky);
    // The sun's disc reaches down to 700, below the horizon; the sea, painted later, covers that
    // lower part.
    QRadialGradient sun(QPointF(width * 0.68, height * 0.58), 120);
    sun.setColorAt(0, QColor(255, 236, 179));
    sun.setColorAt(0.5, QColor(255, 200, 120, 200));
    sun.setColorAt(1, QColor(255, 180, 100, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sun);
    painter.drawEllipse(QPointF(width * 0.68, height * 0.58), 120, 120);

    // Hills and the cranes of the harbour as silhouettes.
    QPainterPath hills;
    hills.moveTo(0, height * 0.62);
    // The ridge stands 40 pixels above the horizon, plus two sine waves of 30 and 18 pixels,
    // sampled every 20 pixels. Its top therefore ranges from 8 below to 88 above the horizon, and
    // any dip below is hidden by the sea.
    for (int x = 0; x <= width; x += 20)
        hills.lineTo(x, height * 0.62 - 40 - 30 * std::sin(x / 180.0) - 18 * std::sin(x / 47.0));
    hills.lineTo(width, height * 0.62);
    hills.closeSubpath();
    painter.setBrush(QColor(0x2a, 0x21, 0x3d));
    painter.drawPath(hills);
    // Container cranes on the quay: two legs, a boom out over the water, a cabin; containers
    // stacked between them.
    const double quay = height * 0.62;
    painter.setBrush(QColor(0x16, 0x14, 0x24));
    // Three cranes stand 300 pixels apart. crane % 2 is 1 only for the middle crane, so its top is
    // 30 pixels higher.
    for (int crane = 0; crane < 3; ++crane) {
        const double x = 170 + crane * 300;
        const double top = quay - 210 - crane % 2 * 30;
        // One outline runs up the outer edges of both legs and back down their inner edges, giving
        // an A-frame that is open below top + 30.
        QPainterPath legs;
        legs.moveTo(x - 40, quay);
        legs.lineTo(x - 10, top);
        legs.lineTo(x + 10, top);
        legs.lineTo(x + 70, quay);
        legs.lineTo(x + 56, quay);
        legs.lineTo(x + 4, top + 30);
        legs.lineTo(x - 4, top + 30);
        legs.lineTo(x - 26, quay);
        legs.closeSubpath();
        painter.drawPath(legs);
        painter.drawRect(QRectF(x - 60, top - 10, 260, 10)); // boom
        painter.drawRect(QRectF(x + 20, top - 28, 26, 18));  // cabin
        painter.drawRect(QRectF(x + 150, top, 3, 70));       // cable
        painter.drawRect(QRectF(x + 138, top + 70, 27, 8));  // spreader
    }
    // This engine is separate from the sea's. Each of the 14 stacks is shifted right by 0 to 19
    // pixels and holds 1 to 3 containers, each 16 high at an 18-pixel pitch.
    std::mt19937 stacks(11);
    for (int i = 0; i < 14; ++i) {
        const double x = 60 + i * 70 + (stacks() % 20);
        const int levels = 1 + int(stacks() % 3);
        for (int level = 0; level < levels; ++level)
            painter.drawRect(QRectF(x, quay - 18 * (level + 1), 60, 16));
    }
    // The sea with the sun's reflection.
    QLinearGradient sea(0, height * 0.62, 0, height);
    sea.setColorAt(0, QColor(0x3d, 0x3a, 0x5c));
    sea.setColorAt(1, QColor(0x0f, 0x1c, 0x33));
    // Painted after the hills, cranes and sun, so it covers everything of theirs below the
    // horizon.
    painter.fillRect(QRect(0, int(height * 0.62), width, height), sea);
    std::mt19937 random(7);
    for (int i = 0; i < 900; ++i) {
        // Raising a uniform fraction from 0 to 0.999 to the power 1.6 bunches the streaks towards
        // the horizon. spread grows from 40 by 0.9 per pixel downwards, so the reflection widens
        // into a cone under the sun; at 380 pixels down it spans ±382.
        const double y = height * 0.62 + std::pow((random() % 1000) / 1000.0, 1.6) * height * 0.38;
        const double spread = 40 + (y - height * 0.62) * 0.9;
        const double x = width * 0.68 + ((random() % 2001) / 1000.0 - 1.0) * spread;
        // Streaks have alpha 40 to 179 and are 10 to 49 pixels wide and 2 high.
        const int alpha = int(40 + random() % 140);
        painter.setBrush(QColor(255, 214, 150, alpha));
        painter.drawRect(QRectF(x, y, 10 + random() % 40, 2));
    }
    painter.end();
    save(image, path, "JPEG", 88);
}

void writeLogo(const QString &path) {
    // Premultiplied ARGB filled with transparent keeps the corners outside the rounded square
    // clear in the PNG.
    QImage image(512, 512, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 512, 512);
    fill.setColorAt(0, QColor(0x26, 0xa6, 0x9a));
    fill.setColorAt(1, QColor(0x1e, 0x5f, 0x9e));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(32, 32, 448, 448), 96, 96);
    painter.setBrush(Qt::white);
    QPainterPath wave;
    // The wave is a band between two cubic curves, joined by straight edges at x = 416 and x = 96;
    // a white disc sits above it.
    wave.moveTo(96, 300);
    wave.cubicTo(180, 200, 250, 380, 416, 250);
    wave.lineTo(416, 330);
    wave.cubicTo(250, 450, 180, 280, 96, 380);
    wave.closeSubpath();
    painter.drawPath(wave);
    painter.drawEllipse(QPointF(330, 170), 48, 48);
    painter.end();
    save(image, path, "PNG");
}

} // namespace demo_pictures
