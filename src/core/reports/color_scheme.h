#pragma once

#include "models/nolt_event_severity.h"

#include <QColor>
#include <QMetaType>
#include <QString>
#include <QStringList>

// The colour modes of the activity map. The mode names are stored and handed
// around as they are in every language; the menu shows translated texts.
enum class ColorBlindMode { Default, Deuteranopia, Protanopia, Tritanopia };

const QStringList &colorBlindModeNames();
QString colorBlindModeName(ColorBlindMode mode);
// Any other name gives Default.
ColorBlindMode colorBlindModeFromName(const QString &name);

// Severity colours of one mode: the granted (Information) and refused (Warning)
// colours. Error and Critical have none: markers draw them in markerGrey().
// The shades are chosen so that, under the mode's deficiency, the two colours and
// the grey stay at least 20 apart in CIEDE2000.
struct SeverityColors {
    QColor information;
    QColor warning;

    static SeverityColors forMode(ColorBlindMode mode);
    static QColor markerGrey();
    // The colour of a severity, or none for Error and Critical.
    QColor colorOf(NoltEventSeverity severity) const;
    // The colour a marker fills with: colorOf, or grey.
    QColor markerColor(NoltEventSeverity severity) const;
};

// Black or white, whichever reads better on `background` (the higher contrast): the count on a
// cluster's disc, the title on a coloured bar. Black on the default green and yellow; white on
// the darker blues and browns of the colour-blind modes.
QColor readableInkOn(const QColor &background);

// The timelapse button: the mode's colour, at 80 % opacity while stopped.
QColor timelapseButtonColor(ColorBlindMode mode, bool isRunning);
Q_DECLARE_METATYPE(SeverityColors)
