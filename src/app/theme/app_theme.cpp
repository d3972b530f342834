/*
 * Derives the program's colours from one seed colour. toneOf keeps the seed's hue, scales its
 * saturation and sets the lightness to a tone from 0 to 100. fromSeed picks fixed tones for each
 * role in the light and dark schemes. paletteFor, checkBoxPaletteFor and styleSheetFor turn a
 * ColorScheme into a QPalette and a style sheet, and contrastRatio rates two colours by their
 * relative luminance.
 */
#include "theme/app_theme.h"

#include <QtMath>
#include <algorithm>

namespace {

// Linearises an sRGB channel given in 0 to 1; for example 0.5 gives ((0.5 + 0.055) / 1.055)^2.4,
// about 0.214.
double channel(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so white has luminance 1 and black 0.
double luminance(const QColor &color) {
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

// HexRgb drops alpha, so a translucent colour is written as opaque in the style sheet.
QString css(const QColor &color) {
    return color.name(QColor::HexRgb);
}

} // namespace

QColor toneOf(const QColor &seed, double saturationScale, int tone) {
    float hue = 0, saturation = 0, lightness = 0;
    seed.getHslF(&hue, &saturation, &lightness);
    // For achromatic colours such as greys, getHslF reports a hue of -1; it is set to 0, and since
    // a grey seed's saturation is 0 the hue does not show.
    if (hue < 0) {
        hue = 0;
    }
    // A scale above 1 cannot push saturation past 1.
    const double s = std::clamp(saturation * saturationScale, 0.0, 1.0);
    // Tones near the ends lose colour so that very light and very dark stay calm.
    const double t = std::clamp(tone, 0, 100) / 100.0;
    // edge is 1 at tone 50 and 0 at tones 0 and 100, so the saturation factor runs from 1 down to
    // 0.35; for tone 90, t = 0.9, |0.8|^3 = 0.512, edge = 0.488 and the factor is about 0.667.
    const double edge = 1.0 - std::pow(std::abs(2.0 * t - 1.0), 3.0);
    // Lightness is the tone itself, so tone 100 is white and tone 0 is black whatever the hue.
    return QColor::fromHslF(hue, static_cast<float>(s * (0.35 + 0.65 * edge)),
                            static_cast<float>(t));
}

double contrastRatio(const QColor &a, const QColor &b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // Symmetric in a and b; it ranges from 1 for equal luminance to 21 for black against white,
    // since 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor themeSeed() {
    return QColor(45, 86, 122);
}

// The light logo uses fixed colours; the dark one takes tones 80, 62 and 28 of the seed at full
// saturation.
LogoColors logoColors(bool dark) {
    if (!dark) {
        // The logo's own colours: the seed, a lighter blue and a pale ring.
        return {themeSeed(), QColor(110, 150, 186), QColor(201, 216, 230)};
    }
    // On dark surfaces the letter and the arc turn light, the ring dark.
    return {toneOf(themeSeed(), 1.0, 80), toneOf(themeSeed(), 1.0, 62),
            toneOf(themeSeed(), 1.0, 28)};
}

// Primary keeps the seed's full saturation, secondary 35 %, neutral 8 % and neutral variant 16 %,
// so surfaces are near-grey with a trace of the seed's hue; error and link use their own seeds.
ColorScheme ColorScheme::fromSeed(const QColor &seed, bool dark) {
    constexpr double kPrimary = 1.0;
    constexpr double kSecondary = 0.35;
    constexpr double kNeutral = 0.08;
    constexpr double kNeutralVariant = 0.16;
    const QColor errorSeed(186, 26, 26);
    const QColor linkSeed(26, 115, 232);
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
    // Each "on" colour sits at the far end of the tone scale from its background (primary 35
    // against 100, container 90 against 10) so that text keeps a wide lightness gap; the dark
    // branch mirrors this.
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
        s.link = toneOf(linkSeed, 1.0, 42);
    } else {
        s.primary = p(80);
        s.onPrimary = p(20);
        s.primaryContainer = p(30);
        s.onPrimaryContainer = p(90);
        s.secondary = sec(80);
        s.onSecondary = sec(20);
        s.secondaryContainer = sec(30);
        s.onSecondaryContainer = sec(90);
        // Containers at tone 12 lie slightly lighter than the dark page at tone 7, so cards and
        // dialogs stand out from it.
        s.surface = n(7);
        s.onSurface = n(90);
        s.surfaceVariant = nv(30);
        s.onSurfaceVariant = nv(80);
        s.surfaceContainer = n(12);
        s.outline = nv(60);
        s.error = e(80);
        s.onError = e(20);
        s.link = toneOf(linkSeed, 1.0, 78);
    }
    return s;
}

// setColor without a group sets the role in every colour group; the Disabled entries at the end
// come afterwards so that they override those values.
QPalette paletteFor(const ColorScheme &s) {
    QPalette palette;
    palette.setColor(QPalette::Window, s.surface);
    palette.setColor(QPalette::WindowText, s.onSurface);
    // The light theme's input fields are pure white instead of a seed tone.
    palette.setColor(QPalette::Base, s.dark ? s.surfaceContainer : QColor(Qt::white));
    palette.setColor(QPalette::AlternateBase, s.surfaceVariant);
    palette.setColor(QPalette::Text, s.onSurface);
    palette.setColor(QPalette::PlaceholderText, s.onSurfaceVariant);
    palette.setColor(QPalette::Button, s.secondaryContainer);
    palette.setColor(QPalette::ButtonText, s.onSecondaryContainer);
    palette.setColor(QPalette::BrightText, s.error);
    // Selection uses the primary container, with onPrimaryContainer for its text.
    palette.setColor(QPalette::Highlight, s.primaryContainer);
    palette.setColor(QPalette::HighlightedText, s.onPrimaryContainer);
    palette.setColor(QPalette::ToolTipBase, s.surfaceVariant);
    palette.setColor(QPalette::ToolTipText, s.onSurfaceVariant);
    palette.setColor(QPalette::Link, s.link);
    // The 3D roles derive from surfaceContainer and outline, so frames and bevels follow the
    // scheme.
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

QPalette checkBoxPaletteFor(const ColorScheme &s) {
    QPalette palette = paletteFor(s);
    // The style's frame is the window colour darkened by 140 %. In the light theme the frame is
    // taken a shade darker than the outline, so that it stands out 3:1 on the tinted surfaces
    // (cards, dialogs) as well as on the page.
    const QColor frame = s.dark ? s.outline : s.outline.darker(115);
    // Lightening by 140 here roughly undoes the style's darkening by 140, so the drawn frame comes
    // out close to `frame` itself.
    palette.setColor(QPalette::Window, frame.lighter(140));
    // The frame of a box with the focus takes the highlight: the primary colour stands out in
    // both themes, where the container colour would sink into the dark surface.
    palette.setColor(QPalette::Highlight, s.primary);
    return palette;
}

QString styleSheetFor(const ColorScheme &s) {
    // Focus is shown by a ring on the control's own rounded border, never by the style's
    // square focus frame.
    QString sheet = QStringLiteral(
        "QPushButton { background: %1; color: %2; border: 2px solid transparent;"
        " border-radius: 15px; min-width: 146px; min-height: 36px; padding: 0 14px;"
        " outline: none; }"
        "QPushButton:hover { background: %3; }"
        "QPushButton:focus { border-color: %12; background: %3; }"
        "QPushButton:disabled { background: %4; color: %5; }"
        "QPushButton[variant=\"tonal\"] { background: %6; color: %7; border-radius: 12px;"
        " min-width: 0; min-height: 0; padding: 10px 30px; }"
        "QPushButton[variant=\"tonal\"]:focus { border-color: %1; }"
        // As specific as the variant's own rule, so written after it: a disabled button of a
        // variant looks disabled, not like its enabled self.
        "QPushButton[variant=\"tonal\"]:disabled { background: %4; color: %5; }"
        "QPushButton[variant=\"text\"] { background: transparent; color: %1;"
        " min-width: 0; min-height: 0; padding: 10px 22px; border-radius: 12px; }"
        "QPushButton[variant=\"text\"]:hover { background: %8; }"
        "QPushButton[variant=\"text\"]:focus { border-color: %1; }"
        "QPushButton[variant=\"text\"]:disabled { color: %5; }"
        "QPushButton[variant=\"drawer\"] { background: transparent; color: %9;"
        " min-width: 0; min-height: 44px; padding: 0; border-radius: 12px;"
        " text-align: left; }"
        "QPushButton[variant=\"drawer\"][twoLines=\"true\"] { min-height: 56px; }"
        "QFrame#drawerDivider { color: %4; }"
        "QPushButton[variant=\"drawer\"]:hover { background: %8; }"
        "QPushButton[variant=\"drawer\"][selected=\"true\"] { background: %6; color: %7; }"
        "QPushButton[variant=\"drawer\"]:focus { border-color: %1; }"
        "QToolButton { background: transparent; border: 2px solid transparent;"
        " border-radius: 18px; padding: 4px; outline: none; }"
        "QToolButton:hover { background: %8; }"
        "QToolButton:focus { border-color: %1; }"
        // Check boxes are targets of at least 24 pixels, their text included.
        "QCheckBox, QRadioButton { min-height: 24px; min-width: 24px; }"
        "QLineEdit, QTextEdit, QPlainTextEdit, QComboBox { border: 1px solid %10;"
        " border-radius: 12px; padding: 6px 10px; background: palette(base); }"
        "QComboBox[ownArrow=\"true\"] { padding-right: 22px; }"
        "QComboBox[ownArrow=\"true\"]::drop-down { border: none; background: transparent;"
        " width: 20px; subcontrol-origin: padding; subcontrol-position: center right; }"
        "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus { border: 2px solid %1; }"
        "QLineEdit[error=\"true\"] { border: 2px solid %13; }"
        "QLabel[textRole=\"error\"] { color: %13; }"
        "QLabel[textRole=\"muted\"] { color: %14; }"
        "QLabel#jobsBadge { background: %13; color: %15; border-radius: 9px;"
        " font-size: 10px; font-weight: bold; }"
        "QDialog { background: %11; }"
        // Table headings in the theme's colours, not the style's plain grey.
        "QHeaderView { background: transparent; }"
        "QHeaderView::section { background: %11; color: %9; border: none;"
        " border-bottom: 1px solid %10; padding: 6px 8px; font-weight: bold; }"
        "QMenu, QComboBox QAbstractItemView, QListView[popup=\"true\"] {"
        " background: %11; border: 1px solid %10; border-radius: 12px; padding: 6px; }"
        "QToolTip { background: %8; color: %9; border: 1px solid %10; border-radius: 6px;"
        " padding: 4px; }"
        "QFrame#appBar { background: %11; border-bottom: 1px solid %4; }"
        "QScrollArea#drawerPanel, QWidget#drawerContent { background: %11; }");
    // The first arg call fills %1 to %9 in order (%3 is the hover and focus background, the
    // primary lightened by 10 % in the dark theme and by 20 % in the light one); the second fills
    // the markers that remain, lowest first, so %10 is outline, %11 surfaceContainer, %12
    // onSurface, %13 error, %14 onSurfaceVariant and %15 onError.
    return sheet
        .arg(css(s.primary), css(s.onPrimary),
             css(s.dark ? s.primary.lighter(110) : s.primary.lighter(120)), css(s.surfaceVariant),
             css(s.outline), css(s.secondaryContainer), css(s.onSecondaryContainer),
             css(s.surfaceVariant), css(s.onSurface))
        .arg(css(s.outline), css(s.surfaceContainer), css(s.onSurface), css(s.error),
             css(s.onSurfaceVariant), css(s.onError));
}
