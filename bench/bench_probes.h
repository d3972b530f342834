#pragma once

// Small measuring aids shared by the creation benchmarks: the resident memory of this process
// sampled on a thread of its own, and the longest stall of the event loop.

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <time.h>

// Resident memory now, in bytes (Linux; 0 elsewhere).
inline qint64 residentBytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

// The highest resident memory seen while it lives, sampled every millisecond.
class ResidentPeak {
public:
    ResidentPeak()
        : m_base(residentBytes())
        , m_peak(m_base)
        , m_thread([this] {
            while (!m_stop) {
                const qint64 now = residentBytes();
                qint64 seen = m_peak.load();
                while (now > seen && !m_peak.compare_exchange_weak(seen, now)) {
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }) {}
    ~ResidentPeak() { stop(); }
    void stop() {
        if (!m_stop.exchange(true))
            m_thread.join();
    }
    // How far the resident memory rose above where it was at the start, in MiB.
    double riseMiB() const { return double(std::max<qint64>(0, m_peak - m_base)) / (1 << 20); }

private:
    qint64 m_base;
    std::atomic<qint64> m_peak;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// CPU time the calling thread has used, in nanoseconds.
inline qint64 threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// CPU time all threads of this process have used, in nanoseconds.
inline qint64 processCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The longest gap between two ticks of a 1 ms timer of the event loop, beyond the interval;
// and the most CPU time the loop's thread spent within one gap. On a loaded machine the first
// also holds the time the thread waited for a core; the second is what our code costs.
class StallProbe {
public:
    StallProbe() {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const qint64 cpu = threadCpuNs();
            if (now - m_last > m_worst) {
                m_worst = now - m_last;
                m_cpuInWorst = cpu - m_lastCpu;
            }
            m_worstCpu = std::max(m_worstCpu, cpu - m_lastCpu);
            m_last = now;
            m_lastCpu = cpu;
        });
        m_clock.start();
        m_last = 0;
        m_lastCpu = threadCpuNs();
        m_timer.start();
    }
    double worstMs() const { return std::max<qint64>(0, m_worst - 1000000) / 1e6; }
    double worstCpuMs() const { return double(m_worstCpu) / 1e6; }
    // The CPU time the loop's thread spent within the longest gap.
    double cpuInWorstMs() const { return double(m_cpuInWorst) / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastCpu = 0;
    qint64 m_worst = 0;
    qint64 m_worstCpu = 0;
    qint64 m_cpuInWorst = 0;
};
