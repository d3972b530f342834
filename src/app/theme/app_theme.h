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

    static ColorScheme fromSeed(const QColor &seed, bool dark);
};

// One tone (0 black .. 100 white) of a hue at a given saturation.
QColor toneOf(const QColor &seed, double saturationScale, int tone);

// WCAG contrast ratio of two colours (1 .. 21).
double contrastRatio(const QColor &a, const QColor &b);

// The Fusion palette and the style sheet of a scheme: filled buttons at least
// 150 x 40 with corner radius 15, tonal and text buttons, outlined text fields with
// corner radius 12.
QPalette paletteFor(const ColorScheme &scheme);
QString styleSheetFor(const ColorScheme &scheme);
