#pragma once

#include <QString>

class QWidget;

// A short message floating at the bottom of a window, gone after a few seconds.
// Returns the message widget (deleted when it goes).
QWidget *showSnackBar(QWidget *context, const QString &text, int milliseconds = 3000);
