#pragma once

#include "jobs/background_task.h"
#include "platform/thread_priority.h"

#include <QFuture>
#include <QPromise>
#include <QThread>

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

// Runs blocking work on a thread of its own, below the user-interface thread's priority, and
// resumes the awaiting coroutine with its result or its exception. A job's sealing or
// extraction runs here: a long piece of work that should not hold one of the pool's threads.
// Not a coroutine itself: build `work` in ordinary code, never inside a coroutine frame.
template <typename T> QCoro::Task<T> runOnWorkerThread(std::function<T()> work) {
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    QThread *thread = QThread::create([promise, work = std::move(work)]() {
        lowerCurrentThreadPriority(5);
        try {
            if constexpr (std::is_void_v<T>)
                work();
            else
                promise->addResult(work());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // Below the user-interface thread where the platform honours thread priorities (and by nice
    // value on Linux, above).
    thread->start(QThread::LowPriority);
    return background_detail::awaitFuture<T>(std::move(future));
}
