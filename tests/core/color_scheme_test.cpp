/*
 * Checks the report severity colours for colour-blind users: under each mode's matching dichromat
 * matrix, the information, warning and grey marker colours must stay at least 20 CIEDE2000 units
 * apart. The helpers linearise sRGB, apply the matrix and clamp, convert to CIE XYZ and then
 * CIELAB against the D65 white, and measure CIEDE2000, which is first checked against reference
 * pairs. Further tests cover how errors and markers are coloured, the round trip of mode names,
 * and a luminance contrast ratio showing the chosen count ink reads on each disc.
 */
#include "reports/color_scheme.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Dichromat simulations at full severity (Machado, Oliveira and Fernandes, 2009),
// applied to linear RGB.
const Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                             {0.114503, 0.786281, 0.099216},
                             {-0.003882, -0.048116, 1.051998}}};
const Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                               {0.280085, 0.672501, 0.047413},
                               {-0.011820, 0.042940, 0.968881}}};
const Matrix kTritanopia = {{{1.255528, -0.076749, -0.178779},
                             {-0.078411, 0.930809, 0.147602},
                             {0.004733, 0.691367, 0.303900}}};
// Identity matrix, so Default mode is judged on the colours as they are.
const Matrix kNormal = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// A CIELAB colour: lightness l from 0 to 100, plus the a and b opponent axes.
struct Lab {
    double l, a, b;
};

// Undoes the sRGB transfer curve for one 0 to 255 channel: 0 gives 0, 255 gives 1, and channels up
// to 10 use the straight segment.
double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Lab simulatedLab(const QColor &color, const Matrix &m) {
    const double in[3] = {linear(color.red()), linear(color.green()), linear(color.blue())};
    double rgb[3];
    // Each matrix row yields one simulated channel, and the clamp pulls results outside the
    // displayable range back into [0, 1].
    for (int i = 0; i < 3; ++i)
        rgb[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
    // Linear sRGB to XYZ, with x and z divided by the D65 white so that white maps to about (1, 1,
    // 1).
    const double x = (0.4124564 * rgb[0] + 0.3575761 * rgb[1] + 0.1804375 * rgb[2]) / 0.95047;
    const double y = 0.2126729 * rgb[0] + 0.7151522 * rgb[1] + 0.0721750 * rgb[2];
    const double z = (0.0193339 * rgb[0] + 0.1191920 * rgb[1] + 0.9503041 * rgb[2]) / 1.08883;
    // The CIELAB cube root, with a straight segment below 216/24389 near black. White gives l =
    // 100 and a, b near 0.
    auto f = [](double t) {
        return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}
double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// Chroma is first rescaled by g, which stretches a for greyish colours. Lightness, chroma and hue
// differences are then weighted by sl, sc and sh, and coupled through the rotation term rt.
double deltaE2000(const Lab &p, const Lab &q) {
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b), cb = (c1 + c2) / 2;
    const double g = 0.5 * (1 - std::sqrt(std::pow(cb, 7) / (std::pow(cb, 7) + std::pow(25, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
    const double h1 = std::fmod(degrees(std::atan2(p.b, a1)) + 360, 360);
    const double h2 = std::fmod(degrees(std::atan2(q.b, a2)) + 360, 360);
    double dh = 0;
    // With either chroma zero the hue is undefined, so the difference stays 0. Otherwise it is
    // wrapped into [-180, 180], so 350 to 10 becomes +20 rather than -340.
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dL = q.l - p.l, dC = c2p - c1p;
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(radians(dh / 2));
    const double lb = (p.l + q.l) / 2, cbp = (c1p + c2p) / 2;
    // The mean hue is the plain sum when a chroma is zero, else the midpoint on the short arc. For
    // example, 350 and 10 differ by 340 and their sum of 360 is not below 360, giving (360 - 360)
    // / 2 = 0.
    double hb = h1 + h2;
    if (c1p * c2p != 0) {
        if (std::abs(h1 - h2) <= 180)
            hb = (h1 + h2) / 2;
        else
            hb = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(radians(hb - 30)) + 0.24 * std::cos(radians(2 * hb)) +
                     0.32 * std::cos(radians(3 * hb + 6)) - 0.20 * std::cos(radians(4 * hb - 63));
    // dTheta peaks at 30 degrees around a mean hue of 275 and, scaled by rc, sets how strongly rt
    // couples chroma and hue differences there.
    const double dTheta = 30 * std::exp(-std::pow((hb - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(cbp, 7) / (std::pow(cbp, 7) + std::pow(25, 7)));
    const double sl = 1 + 0.015 * std::pow(lb - 50, 2) / std::sqrt(20 + std::pow(lb - 50, 2));
    const double sc = 1 + 0.045 * cbp, sh = 1 + 0.015 * cbp * t;
    const double rt = -std::sin(radians(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dC / sc) * (dH / sh));
}

// Two reference pairs are checked to 1e-4, one small difference and one large, so a slip in any
// term of deltaE2000 shows.
TEST(ColorSchemeTest, DeltaE2000MatchesPublishedPairs) {
    // Sharma, Wu and Dalal (2005), pairs 1 and 17.
    EXPECT_NEAR(deltaE2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
    EXPECT_NEAR(deltaE2000({50, 2.5, 0}, {73, 25, -18}), 27.1492, 1e-4);
}

TEST(ColorSchemeTest, SeverityColoursStayApartUnderEachModesDeficiency) {
    // Each mode is paired with the deficiency it is meant for, and Default with no simulation.
    const std::pair<ColorBlindMode, const Matrix *> cases[] = {
        {ColorBlindMode::Default, &kNormal},
        {ColorBlindMode::Deuteranopia, &kDeuteranopia},
        {ColorBlindMode::Protanopia, &kProtanopia},
        {ColorBlindMode::Tritanopia, &kTritanopia}};
    for (const auto &[mode, matrix] : cases) {
        const SeverityColors scheme = SeverityColors::forMode(mode);
        // granted and refused hold the information and warning colours, and every pair of the
        // three, grey included, must reach 20.
        const Lab granted = simulatedLab(scheme.information, *matrix);
        const Lab refused = simulatedLab(scheme.warning, *matrix);
        const Lab grey = simulatedLab(SeverityColors::markerGrey(), *matrix);
        const QString name = colorBlindModeName(mode);
        EXPECT_GE(deltaE2000(granted, refused), 20) << qPrintable(name);
        EXPECT_GE(deltaE2000(granted, grey), 20) << qPrintable(name);
        EXPECT_GE(deltaE2000(refused, grey), 20) << qPrintable(name);
    }
}

// Error has no colour (an invalid QColor), critical markers fall back to the grey, and warning
// markers use the warning colour.
TEST(ColorSchemeTest, ErrorsHaveNoColourAndMarkersDrawThemGrey) {
    const SeverityColors scheme = SeverityColors::forMode(ColorBlindMode::Tritanopia);
    EXPECT_FALSE(scheme.colorOf(NoltEventSeverity::Error).isValid());
    EXPECT_EQ(scheme.markerColor(NoltEventSeverity::Critical), SeverityColors::markerGrey());
    EXPECT_EQ(scheme.markerColor(NoltEventSeverity::Warning), scheme.warning);
}

// Every listed name maps to a mode and back to itself, while a name outside the list, here
// "Predeterminado", falls back to Default.
TEST(ColorSchemeTest, ModeNamesRoundTripAndUnknownIsDefault) {
    for (const QString &name : colorBlindModeNames())
        EXPECT_EQ(colorBlindModeName(colorBlindModeFromName(name)), name);
    EXPECT_EQ(colorBlindModeFromName(QStringLiteral("Predeterminado")), ColorBlindMode::Default);
}

} // namespace

namespace {

// Relative luminance in the WCAG manner: each 0 to 1 channel is linearised, then the channels are
// weighted most heavily toward green.
double luminanceOf(const QColor &c) {
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Contrast ratio from 1 to 21: black on white gives (1 + 0.05) / (0 + 0.05) = 21.
double contrastOf(const QColor &a, const QColor &b) {
    const double la = luminanceOf(a);
    const double lb = luminanceOf(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// A cluster's count reads on its disc in every colour mode: black on the light discs, white on
// the dark blue and brown ones, at 4.5:1 or better.
TEST(ColorScheme, ClusterCountsReadOnEveryDisc) {
    // For every mode and each disc, the ink must be black or white, the better of the two, and at
    // least 4.5:1.
    for (const QString &name : colorBlindModeNames()) {
        const SeverityColors colors = SeverityColors::forMode(colorBlindModeFromName(name));
        for (const QColor &disc :
             {colors.information, colors.warning, SeverityColors::markerGrey()}) {
            const QColor ink = readableInkOn(disc);
            EXPECT_TRUE(ink == QColor(Qt::black) || ink == QColor(Qt::white));
            const QColor other = ink == QColor(Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
            EXPECT_GE(contrastOf(ink, disc), contrastOf(other, disc)) << name.toStdString();
            EXPECT_GE(contrastOf(ink, disc), 4.5)
                << name.toStdString() << " " << disc.name().toStdString();
        }
    }
    // Pins the expected ink on three discs, so a palette change that flips them is caught.
    EXPECT_EQ(readableInkOn(SeverityColors::forMode(ColorBlindMode::Tritanopia).information),
              QColor(Qt::white));
    EXPECT_EQ(readableInkOn(SeverityColors::forMode(ColorBlindMode::Protanopia).information),
              QColor(Qt::white));
    EXPECT_EQ(readableInkOn(SeverityColors::forMode(ColorBlindMode::Default).warning),
              QColor(Qt::black));
}
