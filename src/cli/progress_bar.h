#pragma once

#include <QElapsedTimer>
#include <QString>

class Console;

// A one-line progress bar with rate and time left on standard error, redrawn at most ten times
// a second. It draws nothing unless it is enabled (standard error is a terminal and --quiet was
// not given), so piped and scripted runs see no control characters.
class ProgressBar {
public:
    // `totalBytes` is what a fraction of 1 stands for (0 when unknown: no rate is shown).
    ProgressBar(Console &console, bool enabled, QString label, qint64 totalBytes);
    ~ProgressBar();

    void update(double fraction);
    // Draws the final state and ends the line; later updates are ignored.
    void finish();

    // The bar's text for a state, without the leading carriage return (kept apart for tests).
    static QString render(const QString &label, double fraction, qint64 totalBytes,
                          qint64 elapsedMs, int width = 30);
    static QString formatBytes(double bytes);
    static QString formatDuration(qint64 seconds);

private:
    void draw(double fraction);

    Console &m_console;
    bool m_enabled;
    QString m_label;
    qint64 m_totalBytes;
    QElapsedTimer m_clock;
    qint64 m_lastDrawMs = -1;
    double m_fraction = 0.0;
    bool m_finished = false;
    bool m_drawn = false;
};
