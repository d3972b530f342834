#pragma once

class QFrame;
class QHBoxLayout;
class QLayout;
class QVBoxLayout;
class QWidget;

// Empties a layout and those nested in it. The widgets leave the tree at once, so nothing
// finds or shows an old entry, and are deleted later because one may be the button whose click
// is being handled.
void clearLayout(QLayout *layout);

// The application bar at the top of a screen, added to `root`: answers the bar's own row for
// the title and actions.
QHBoxLayout *addAppBar(QVBoxLayout *root, QWidget *owner);
