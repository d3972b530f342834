#pragma once

#include "l10n/user_text.h"

#include <QElapsedTimer>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

// The send end of a background worker's channel. The worker calls send() on its own thread; the
// user-interface side receives message() through a queued connection, one message at a time and
// in the order sent. The channel carries values only: the worker shares no object with the
// receiving side. It must outlive the worker's last send (delete it once the thread finished).
class WorkerChannel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Thread-safe.
    void send(const QVariant &value) { emit message(value); }

signals:
    void message(QVariant value);
};

// The error a worker ended with, as text: sent before its "failed" message.
struct WorkerFailure {
    QString error;
    QString stackTrace;
    UserText reason; // what the user reads
};
Q_DECLARE_METATYPE(WorkerFailure)

// Sends progress fractions over a channel at most once per interval, so the receiving side
// handles a bounded number of messages however fast the worker reports. flush() sends the
// latest fraction not yet sent (call it before the final message).
class ProgressThrottle {
public:
    static constexpr qint64 kDefaultIntervalMs = 33; // about 30 messages a second

    explicit ProgressThrottle(WorkerChannel &channel, qint64 intervalMs = kDefaultIntervalMs)
        : m_channel(channel)
        , m_intervalMs(intervalMs) {}

    void report(double fraction) {
        QMutexLocker lock(&m_mutex);
        if (!m_clock.isValid() || m_clock.elapsed() >= m_intervalMs) {
            m_clock.start();
            m_hasPending = false;
            m_channel.send(fraction);
        } else {
            m_pending = fraction;
            m_hasPending = true;
        }
    }

    void flush() {
        QMutexLocker lock(&m_mutex);
        if (m_hasPending) {
            m_hasPending = false;
            m_channel.send(m_pending);
        }
    }

    void discard() {
        QMutexLocker lock(&m_mutex);
        m_hasPending = false;
    }

private:
    WorkerChannel &m_channel;
    qint64 m_intervalMs;
    QMutex m_mutex;
    QElapsedTimer m_clock;
    double m_pending = 0.0;
    bool m_hasPending = false;
};
