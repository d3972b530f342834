/*
 * Maps a ColorBlindMode to its stored name and back, to the pair of severity fill colours for that
 * mode, and to the timelapse button colour. It also picks black or white ink for a background by
 * comparing luminance contrast. The name list is the single source for both directions of the name
 * mapping, so its order must follow the enum's declaration order. forMode returns the severity
 * colours as a value, and markerColor falls back to a fixed grey for severities that have no
 * colour.
 */
#include "reports/color_scheme.h"

#include <cmath>

const QStringList &colorBlindModeNames() {
    static const QStringList names = {QStringLiteral("Default"), QStringLiteral("Deuteranopia"),
                                      QStringLiteral("Protanopia"), QStringLiteral("Tritanopia")};
    return names;
}

QString colorBlindModeName(ColorBlindMode mode) {
    // The enum's integer value is used as the list position, so every mode needs a name at its own
    // index.
    return colorBlindModeNames().at(int(mode));
}

ColorBlindMode colorBlindModeFromName(const QString &name) {
    const qsizetype index = colorBlindModeNames().indexOf(name);
    // indexOf matches exactly and is case-sensitive, so "Tritanopia" gives 3, while "tritanopia"
    // gives -1 and falls back to Default.
    return index < 0 ? ColorBlindMode::Default : ColorBlindMode(index);
}

SeverityColors SeverityColors::forMode(ColorBlindMode mode) {
    switch (mode) {
    case ColorBlindMode::Deuteranopia:
        return {QColor(0xFF, 0xE1, 0x4D), QColor(0xB3, 0x5A, 0x00)}; // yellow, orange
    case ColorBlindMode::Protanopia:
        return {QColor(0x6B, 0x3E, 0x14), QColor(0x3D, 0xDB, 0xD4)}; // brown, teal
    case ColorBlindMode::Tritanopia:
        return {QColor(0x0D, 0x47, 0xA1), QColor(0x5C, 0xD6, 0x6A)}; // blue, green
    case ColorBlindMode::Default:
        break;
    }
    // Default, and any value the switch does not list, ends here with the green and yellow pair.
    return {QColor(0x2E, 0x9E, 0x3E), QColor(0xFF, 0xD2, 0x1F)}; // green, yellow
}

QColor SeverityColors::markerGrey() {
    return QColor(0x80, 0x80, 0x80);
}

QColor SeverityColors::colorOf(NoltEventSeverity severity) const {
    switch (severity) {
    case NoltEventSeverity::Information:
        return information;
    case NoltEventSeverity::Warning:
        return warning;
    case NoltEventSeverity::Error:
    case NoltEventSeverity::Critical:
        break;
    }
    // An invalid QColor means "no colour"; markerColor tests isValid and uses the grey instead.
    return {};
}

QColor SeverityColors::markerColor(NoltEventSeverity severity) const {
    const QColor color = colorOf(severity);
    return color.isValid() ? color : markerGrey();
}

QColor timelapseButtonColor(ColorBlindMode mode, bool isRunning) {
    // The values are ARGB with 0xFF as the high byte, so each colour starts fully opaque until the
    // stopped case lowers the alpha.
    QRgb rgb = 0xFF2D567A;
    switch (mode) {
    case ColorBlindMode::Deuteranopia:
        rgb = 0xFF2D5C85;
        break;
    case ColorBlindMode::Protanopia:
        rgb = 0xFF2C5A88;
        break;
    case ColorBlindMode::Tritanopia:
        rgb = 0xFF3A667C;
        break;
    case ColorBlindMode::Default:
        break;
    }
    QColor color = QColor::fromRgba(rgb);
    // 204 of 255 is the 80 % opacity of a stopped button.
    if (!isRunning)
        color.setAlpha(204);
    return color;
}

namespace {

double linearChannel(double c) {
    // Turns a gamma-encoded channel in 0..1 into linear light: a straight scale below the small
    // threshold and a power curve above it.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor &color) {
    // A weighted sum of the linear channels, with green weighted most; it gives 0 for black and 1
    // for white.
    return 0.2126 * linearChannel(color.redF()) + 0.7152 * linearChannel(color.greenF()) +
           0.0722 * linearChannel(color.blueF());
}

} // namespace

QColor readableInkOn(const QColor &background) {
    // Contrast with black is (L + 0.05) / 0.05, with white 1.05 / (L + 0.05).
    const double l = relativeLuminance(background);
    const double onBlack = (l + 0.05) / 0.05;
    const double onWhite = 1.05 / (l + 0.05);
    // On white, L = 1 gives onBlack 21 and onWhite 1, so the ink is black; on black, L = 0 gives 1
    // and 21, so the ink is white. A tie picks black.
    return onBlack >= onWhite ? QColor(Qt::black) : QColor(Qt::white);
}
