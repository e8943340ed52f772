#pragma once

// Runs a blocking call on Qt's global thread pool and awaits it on the event loop, so that the
// awaiting task really returns to the loop. The call's own exception reaches the awaiting
// task unchanged.
//
// GCC 12 destroys the closure of a lambda expression twice when the lambda expression appears
// inside a co_await expression, which frees what it captured (a QString, a vector) too early.
// Name such a lambda before the co_await: `const auto call = [path] {...};
// co_await runBlocking(call);`.

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace arvex {

template <class Function>
auto runBlocking(Function function) -> QCoro::Task<std::invoke_result_t<Function>> {
    using Result = std::invoke_result_t<Function>;
    // QtConcurrent would wrap a foreign exception in QUnhandledException; carry it ourselves.
    struct Outcome {
        std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> value{};
        std::exception_ptr error;
    };
    QFuture<Outcome> running = QtConcurrent::run([function = std::move(function)]() mutable {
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
    });
    Outcome outcome = co_await running;
    if (outcome.error) {
        std::rethrow_exception(outcome.error);
    }
    if constexpr (!std::is_void_v<Result>) {
        co_return std::move(*outcome.value);
    }
}

}  // namespace arvex
