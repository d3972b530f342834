#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

namespace background_detail {
template <typename T> QFuture<T> start(std::function<T()> work) {
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)]() {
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
    return future;
}

template <typename T> QCoro::Task<T> awaitFuture(QFuture<T> future) {
    if constexpr (std::is_void_v<T>)
        co_await future;
    else
        co_return co_await future;
}
} // namespace background_detail

// Runs blocking work on a pool thread and resumes the awaiting coroutine on its own thread
// with the result or the work's exception. Not a coroutine itself: callers build `work` (and
// its captures) in ordinary code, never inside a coroutine frame.
template <typename T> QCoro::Task<T> runInBackground(std::function<T()> work) {
    return background_detail::awaitFuture<T>(background_detail::start<T>(std::move(work)));
}
