/*
 * Estimates a transfer's speed from timestamped byte counts kept in a deque that covers about the
 * last kWindowMs. The speed is the byte difference between the oldest kept sample and the newest,
 * divided by the time between them. secondsLeft divides the remaining bytes by that speed.
 */
#include "jobs/transfer_meter.h"

#include <cmath>

TransferMeter::TransferMeter() {
    m_clock.start();
}

void TransferMeter::update(qint64 done) {
    update(done, m_clock.elapsed());
}

void TransferMeter::update(qint64 done, qint64 atMs) {
    m_lastDone = done;
    m_samples.emplace_back(atMs, done);
    // Keep one sample at or before the window's start, so the window is always covered.
    while (m_samples.size() > 2 && m_samples[1].first <= atMs - kWindowMs)
        m_samples.pop_front();
    const auto &[firstMs, firstDone] = m_samples.front();
    const qint64 span = atMs - firstMs;
    // Samples at 0 ms with 0 bytes and at 1000 ms with 2,000,000 bytes give 2,000,000 bytes a
    // second. A span under 500 ms, or a count that went down, keeps the previous speed.
    if (span >= kFirstMeasureMs && done >= firstDone)
        m_bytesPerSecond = double(done - firstDone) * 1000.0 / double(span);
}

std::optional<qint64> TransferMeter::secondsLeft(qint64 total) const {
    // No estimate is given when the total is unknown or no speed has been measured yet.
    if (total <= 0 || m_bytesPerSecond <= 0.0)
        return std::nullopt;
    const qint64 remaining = qMax<qint64>(0, total - m_lastDone);
    if (remaining == 0)
        return 0;
    // With 2,000,001 bytes left at 2,000,000 bytes a second, the ceiling gives 2 seconds; rounding
    // up keeps any remainder from showing as 0.
    return qMax<qint64>(1, qint64(std::ceil(double(remaining) / m_bytesPerSecond)));
}
