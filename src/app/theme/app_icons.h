#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// One of the program's own line icons (":/icons/<name>.svg"), drawn in the given
// colour so that it follows the light or dark theme. Unknown names give a null icon.
QIcon appIcon(const QString &name, const QColor &color, int size = 36);
