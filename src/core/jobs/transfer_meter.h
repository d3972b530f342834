#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <deque>
#include <optional>
#include <utility>

// The speed of a transfer over its last few seconds and the time left at that speed. Fed with
// the bytes done so far whenever they change.
class TransferMeter {
public:
    static constexpr qint64 kWindowMs = 4000;
    // A speed is told only after this much of the transfer has been seen.
    static constexpr qint64 kFirstMeasureMs = 500;

    TransferMeter();

    // Records `done` bytes at the meter's clock, or at `atMs` (tests).
    void update(qint64 done);
    void update(qint64 done, qint64 atMs);

    // Bytes a second over the window; 0 until measured.
    double bytesPerSecond() const { return m_bytesPerSecond; }
    // Whole seconds until `total` at the measured speed (at least 1 while bytes remain);
    // absent until a speed is measured or when the total is not known.
    std::optional<qint64> secondsLeft(qint64 total) const;

private:
    QElapsedTimer m_clock;
    std::deque<std::pair<qint64, qint64>> m_samples; // time in ms, bytes done
    qint64 m_lastDone = 0;
    double m_bytesPerSecond = 0.0;
};
