#pragma once

#include <QString>

class QWidget;

// A short message floating at the bottom of a window, gone after a few seconds. Messages shown
// while earlier ones are still there stack above them instead of covering them. Returns the
// message widget (deleted when it goes).
QWidget *showSnackBar(QWidget *context, const QString &text, int milliseconds = 3000);

// The same inside `host`, centred in it, its lower edge at `bottom` (host coordinates): a
// message that must leave the host's own controls below it uncovered.
QWidget *showSnackBarIn(QWidget *host, const QString &text, int milliseconds, int bottom);
