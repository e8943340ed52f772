#pragma once

// Runs a quick file call at once on the event loop's thread, then suspends the awaiting task
// until the loop's next pass (NextLoopPass): the task really returns to the loop, as with
// runBlocking, but without the hop to a pool thread and back, which costs more than such a
// call itself. For
// calls that only copy bytes between memory and the operating system's file cache (reads and
// writes with no flush to stable storage). The call's own exception reaches the awaiting task
// unchanged, after the suspension.

#include "io/next_loop_pass.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace arvex {

template <class Function>
auto runQuick(Function function) -> QCoro::Task<std::invoke_result_t<Function&>> {
    using Result = std::invoke_result_t<Function&>;
    std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> value{};
    std::exception_ptr error;
    try {
        if constexpr (std::is_void_v<Result>) {
            function();
        } else {
            value.emplace(function());
        }
    } catch (...) {
        error = std::current_exception();
    }
    co_await NextLoopPass{};
    if (error) {
        std::rethrow_exception(error);
    }
    if constexpr (!std::is_void_v<Result>) {
        co_return std::move(*value);
    }
}

}  // namespace arvex
