#include "theme/app_theme.h"

#include <QtMath>
#include <algorithm>

namespace {

double channel(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &color) {
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

QString css(const QColor &color) {
    return color.name(QColor::HexRgb);
}

} // namespace

QColor toneOf(const QColor &seed, double saturationScale, int tone) {
    float hue = 0, saturation = 0, lightness = 0;
    seed.getHslF(&hue, &saturation, &lightness);
    if (hue < 0) {
        hue = 0;
    }
    const double s = std::clamp(saturation * saturationScale, 0.0, 1.0);
    // Tones near the ends lose colour so that very light and very dark stay calm.
    const double t = std::clamp(tone, 0, 100) / 100.0;
    const double edge = 1.0 - std::pow(std::abs(2.0 * t - 1.0), 3.0);
    return QColor::fromHslF(hue, static_cast<float>(s * (0.35 + 0.65 * edge)),
                            static_cast<float>(t));
}

double contrastRatio(const QColor &a, const QColor &b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ColorScheme ColorScheme::fromSeed(const QColor &seed, bool dark) {
    constexpr double kPrimary = 1.0;
    constexpr double kSecondary = 0.35;
    constexpr double kNeutral = 0.08;
    constexpr double kNeutralVariant = 0.16;
    const QColor errorSeed(186, 26, 26);
    ColorScheme s;
    s.dark = dark;
    auto p = [&](int tone) {
        return toneOf(seed, kPrimary, tone);
    };
    auto sec = [&](int tone) {
        return toneOf(seed, kSecondary, tone);
    };
    auto n = [&](int tone) {
        return toneOf(seed, kNeutral, tone);
    };
    auto nv = [&](int tone) {
        return toneOf(seed, kNeutralVariant, tone);
    };
    auto e = [&](int tone) {
        return toneOf(errorSeed, 1.0, tone);
    };
    if (!dark) {
        s.primary = p(35);
        s.onPrimary = p(100);
        s.primaryContainer = p(90);
        s.onPrimaryContainer = p(10);
        s.secondary = sec(40);
        s.onSecondary = sec(100);
        s.secondaryContainer = sec(88);
        s.onSecondaryContainer = sec(10);
        s.surface = n(98);
        s.onSurface = n(10);
        s.surfaceVariant = nv(90);
        s.onSurfaceVariant = nv(30);
        s.surfaceContainer = n(94);
        s.outline = nv(50);
        s.error = e(40);
        s.onError = e(100);
    } else {
        s.primary = p(80);
        s.onPrimary = p(20);
        s.primaryContainer = p(30);
        s.onPrimaryContainer = p(90);
        s.secondary = sec(80);
        s.onSecondary = sec(20);
        s.secondaryContainer = sec(30);
        s.onSecondaryContainer = sec(90);
        s.surface = n(7);
        s.onSurface = n(90);
        s.surfaceVariant = nv(30);
        s.onSurfaceVariant = nv(80);
        s.surfaceContainer = n(12);
        s.outline = nv(60);
        s.error = e(80);
        s.onError = e(20);
    }
    return s;
}

QPalette paletteFor(const ColorScheme &s) {
    QPalette palette;
    palette.setColor(QPalette::Window, s.surface);
    palette.setColor(QPalette::WindowText, s.onSurface);
    palette.setColor(QPalette::Base, s.dark ? s.surfaceContainer : QColor(Qt::white));
    palette.setColor(QPalette::AlternateBase, s.surfaceVariant);
    palette.setColor(QPalette::Text, s.onSurface);
    palette.setColor(QPalette::PlaceholderText, s.onSurfaceVariant);
    palette.setColor(QPalette::Button, s.secondaryContainer);
    palette.setColor(QPalette::ButtonText, s.onSecondaryContainer);
    palette.setColor(QPalette::BrightText, s.error);
    palette.setColor(QPalette::Highlight, s.primaryContainer);
    palette.setColor(QPalette::HighlightedText, s.onPrimaryContainer);
    palette.setColor(QPalette::ToolTipBase, s.surfaceVariant);
    palette.setColor(QPalette::ToolTipText, s.onSurfaceVariant);
    palette.setColor(QPalette::Link, s.primary);
    palette.setColor(QPalette::Light, s.surfaceContainer.lighter(110));
    palette.setColor(QPalette::Midlight, s.surfaceContainer);
    palette.setColor(QPalette::Mid, s.outline);
    palette.setColor(QPalette::Dark, s.outline.darker(130));
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0, 80));
    palette.setColor(QPalette::Disabled, QPalette::Text, s.outline);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, s.outline);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, s.outline);
    return palette;
}

QString styleSheetFor(const ColorScheme &s) {
    return QStringLiteral(
               "QPushButton { background: %1; color: %2; border: none; border-radius: 15px;"
               " min-width: 150px; min-height: 40px; padding: 0 16px; }"
               "QPushButton:hover { background: %3; }"
               "QPushButton:disabled { background: %4; color: %5; }"
               "QPushButton[variant=\"tonal\"] { background: %6; color: %7; border-radius: 12px;"
               " min-width: 0; min-height: 0; padding: 12px 32px; }"
               "QPushButton[variant=\"text\"] { background: transparent; color: %1;"
               " min-width: 0; min-height: 0; padding: 12px 24px; border-radius: 12px; }"
               "QPushButton[variant=\"text\"]:hover { background: %8; }"
               "QPushButton[variant=\"drawer\"] { background: transparent; color: %9;"
               " min-width: 0; min-height: 48px; padding: 0; border-radius: 12px;"
               " text-align: left; }"
               "QPushButton[variant=\"drawer\"][twoLines=\"true\"] { min-height: 60px; }"
               "QFrame#drawerDivider { color: %4; }"
               "QPushButton[variant=\"drawer\"]:hover { background: %8; }"
               "QPushButton[variant=\"drawer\"][selected=\"true\"] { background: %6; color: %7; }"
               "QLineEdit, QTextEdit, QPlainTextEdit, QComboBox { border: 1px solid %10;"
               " border-radius: 12px; padding: 6px 10px; background: palette(base); }"
               "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus { border: 2px solid %1; }"
               "QDialog { background: %11; }"
               "QFrame#appBar { background: %11; border-bottom: 1px solid %4; }"
               "QScrollArea#drawerPanel, QWidget#drawerContent { background: %11; }")
        .arg(css(s.primary), css(s.onPrimary),
             css(s.dark ? s.primary.lighter(110) : s.primary.lighter(120)), css(s.surfaceVariant),
             css(s.outline), css(s.secondaryContainer), css(s.onSecondaryContainer),
             css(s.surfaceVariant), css(s.onSurface))
        .arg(css(s.outline), css(s.surfaceContainer));
}
