/*
 * Draws a single progress line on standard error that is redrawn in place, with a label, a bar,
 * the percentage, the speed and either the time left or the total time. The owner calls update
 * with fractions from 0 to 1 and then finish; update redraws at most every 100 ms, while finish
 * always draws 100% and ends the line. When disabled, the bar writes nothing at all. render,
 * formatBytes and formatDuration build the text from plain values.
 */
#include "progress_bar.h"

#include "console.h"

#include <algorithm>
#include <cmath>

ProgressBar::ProgressBar(Console &console, bool enabled, QString label, qint64 totalBytes)
    : m_console(console)
    , m_enabled(enabled)
    , m_label(std::move(label))
    , m_totalBytes(totalBytes) {
    m_clock.start();
}

// Only a bar that has drawn something needs the newline; a bar that never drew leaves the line
// alone.
ProgressBar::~ProgressBar() {
    // A bar left unfinished by an error still ends its line, so the error starts on a new one.
    if (m_enabled && m_drawn && !m_finished)
        m_console.errRaw("\n");
}

void ProgressBar::update(double fraction) {
    if (!m_enabled || m_finished)
        return;
    m_fraction = std::clamp(fraction, 0.0, 1.0);
    const qint64 now = m_clock.elapsed();
    // A negative m_lastDrawMs means nothing has been drawn yet, so the first update draws at once.
    // After that, calls less than 100 ms apart only store the fraction.
    if (m_lastDrawMs >= 0 && now - m_lastDrawMs < 100)
        return;
    m_lastDrawMs = now;
    draw(m_fraction);
}

void ProgressBar::finish() {
    if (!m_enabled || m_finished)
        return;
    draw(1.0);
    m_console.errRaw("\n");
    m_finished = true;
}

void ProgressBar::draw(double fraction) {
    m_drawn = true;
    // "\r" goes back to the start of the line and "\x1b[2K" clears it, so a shorter text leaves
    // nothing behind.
    m_console.errRaw("\r\x1b[2K" +
                     render(m_label, fraction, m_totalBytes, m_clock.elapsed()).toUtf8());
}

QString ProgressBar::formatBytes(double bytes) {
    static const char *units[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    int unit = 0;
    // Units stop at TiB. For example, 1536 gives "1.5 KiB" and 500 gives "500 B".
    while (bytes >= 1024.0 && unit < 4) {
        bytes /= 1024.0;
        ++unit;
    }
    return unit == 0
               ? QStringLiteral("%1 B").arg(qint64(bytes))
               : QStringLiteral("%1 %2").arg(bytes, 0, 'f', 1).arg(QLatin1String(units[unit]));
}

QString ProgressBar::formatDuration(qint64 seconds) {
    // For example, 3725 s gives "1:02:05" and 65 s gives "1:05".
    if (seconds >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(seconds / 3600)
            .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString ProgressBar::render(const QString &label, double fraction, qint64 totalBytes,
                            qint64 elapsedMs, int width) {
    fraction = std::clamp(fraction, 0.0, 1.0);
    // For example, with width 20 and fraction 0.37, 7 '#' and 13 '-' are drawn, and the text shows
    // 37%.
    const int filled = int(std::floor(fraction * width));
    QString bar = QString(filled, QLatin1Char('#')) + QString(width - filled, QLatin1Char('-'));
    QString text =
        QStringLiteral("%1 [%2] %3%").arg(label, bar).arg(int(std::floor(fraction * 100.0)), 3);
    const double seconds = double(elapsedMs) / 1000.0;
    if (totalBytes > 0 && seconds > 0.0)
        text += QStringLiteral("  %1/s").arg(formatBytes(fraction * double(totalBytes) / seconds));
    if (fraction >= 1.0)
        text += QStringLiteral("  done in %1").arg(formatDuration(qint64(std::llround(seconds))));
    else if (fraction > 0.0 && seconds > 0.0)
        text +=
            QStringLiteral("  %1 left")
                .arg(formatDuration(qint64(std::llround(seconds * (1.0 - fraction) / fraction))));
    else
        text += QStringLiteral("  --:-- left");
    return text;
}
