#pragma once

// Runs a blocking call on Qt's global thread pool and awaits it on the event loop, so that the
// awaiting task really returns to the loop while the call runs. The call's own exception
// reaches the awaiting task unchanged, on the loop's thread.
//
// Do not write a capturing lambda inside a co_await expression: GCC 12 destroys the captures of
// such a temporary twice. Name the function first, or return runBlocking's task directly.

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <chrono>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace arvex {

template <class Function>
auto runBlocking(Function function) -> QCoro::Task<std::invoke_result_t<Function&>> {
    using Result = std::invoke_result_t<Function&>;
    // QtConcurrent would wrap a foreign exception in QUnhandledException; carry it ourselves.
    struct Outcome {
        std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> value{};
        std::exception_ptr error;
    };
    // QCoro resumes at once on a future that has already finished, and a quick call can finish
    // before it is awaited. One pass through the loop first makes every call a real suspension.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    auto call = [function = std::move(function)]() mutable {
        Outcome result;
        try {
            if constexpr (std::is_void_v<Result>) {
                function();
            } else {
                result.value.emplace(function());
            }
        } catch (...) {
            result.error = std::current_exception();
        }
        return result;
    };
    const QFuture<Outcome> future = QtConcurrent::run(std::move(call));
    Outcome outcome = co_await future;
    if (outcome.error) {
        std::rethrow_exception(outcome.error);
    }
    if constexpr (!std::is_void_v<Result>) {
        co_return std::move(*outcome.value);
    }
}

}  // namespace arvex
