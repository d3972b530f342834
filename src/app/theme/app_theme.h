#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

// A colour scheme generated from one seed colour: tonal palettes of the seed's hue
// (primary), a calmer companion (secondary), and near-grey neutrals (surfaces),
// each read at the tones that give readable pairs in light or dark mode.
struct ColorScheme {
    bool dark = false;
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor surface, onSurface, surfaceVariant, onSurfaceVariant, surfaceContainer;
    QColor outline, error, onError;
    // Links: a blue of their own, readable on every surface of the scheme.
    QColor link;

    static ColorScheme fromSeed(const QColor &seed, bool dark);
};

// The colours of the program's logo: the letter and the turning arc (ink), the arc's tail and
// the plus (accent), and the ring the arc runs on (track).
struct LogoColors {
    QColor ink, accent, track;
};
LogoColors logoColors(bool dark);

// The seed colour both themes are generated from.
QColor themeSeed();

// One tone (0 black .. 100 white) of a hue at a given saturation.
QColor toneOf(const QColor &seed, double saturationScale, int tone);

// WCAG contrast ratio of two colours (1 .. 21).
double contrastRatio(const QColor &a, const QColor &b);

// The Fusion palette and the style sheet of a scheme: filled buttons at least
// 150 x 40 with corner radius 15, tonal and text buttons, outlined text fields with
// corner radius 12, focus rings that follow each control's rounded shape, pop-up lists
// with a border and rounded corners.
//
// Labels take their colour from a role instead of a fixed colour, so they stay readable in
// both themes: setProperty("textRole", "error") for errors and warnings in red, "muted" for
// secondary lines in grey. A text field with setProperty("error", true) gets a red border.
QPalette paletteFor(const ColorScheme &scheme);
// The palette of check boxes: the widget style draws a box's frame a shade darker than the
// window colour, which on the dark surface leaves an unticked box nearly invisible. Their window
// colour is set so that the frame comes out in the outline colour, in both themes, and a focused
// box's frame is drawn in the primary colour.
QPalette checkBoxPaletteFor(const ColorScheme &scheme);
QString styleSheetFor(const ColorScheme &scheme);
