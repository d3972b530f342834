#pragma once

#include <QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

// Runs a task to completion on a nested event loop and returns its result or
// rethrows its exception. QCoro::waitFor alone never returns when the task throws.
namespace testing_support {

template <typename T>
QCoro::Task<> captureInto(QCoro::Task<T> task, std::optional<T> *result,
                          std::exception_ptr *error) {
    try {
        result->emplace(co_await std::move(task));
    } catch (...) {
        *error = std::current_exception();
    }
}

inline QCoro::Task<> captureVoid(QCoro::Task<> task, std::exception_ptr *error) {
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
}

template <typename T> T awaitTask(QCoro::Task<T> task) {
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor(captureVoid(std::move(task), &error));
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> result;
        QCoro::waitFor(captureInto<T>(std::move(task), &result, &error));
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
}

} // namespace testing_support

using testing_support::awaitTask;
