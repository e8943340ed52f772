/*
 * Wraps the task in a coroutine that awaits it and passes any exception to
 * desktop::reportUncaughtError.
 */
#include "app/home/unawaited_task.h"

#include "desktop/uncaught_error.h"

#include <exception>
#include <utility>

namespace tavrel {

void runUnawaited(QCoro::Task<> task) {
    [](QCoro::Task<> running) -> QCoro::Task<> {
        try {
            co_await std::move(running);
        } catch (...) {
            desktop::reportUncaughtError(std::current_exception());
        }
    }(std::move(task));
}

}  // namespace tavrel
