#pragma once

#include <QColor>
#include <QIcon>

// The program's small line icons, drawn in one colour so they follow the theme.
namespace PaintedIcons {

// A crescent moon (offered in light mode) or a sun (offered in dark mode).
QIcon themeMode(bool dark, const QColor &color);
// A globe with meridians.
QIcon language(const QColor &color);
// A cog wheel.
QIcon settings(const QColor &color);
// A checklist of tasks.
QIcon jobs(const QColor &color);
// An open eye (show the password) or a struck-out eye (hide it).
QIcon visibility(bool visible, const QColor &color);
// A check mark.
QIcon check(const QColor &color);

} // namespace PaintedIcons
