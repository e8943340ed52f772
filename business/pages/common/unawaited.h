#pragma once

#include "desktop/uncaught_error.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <utility>

namespace tavrel {

// Lets `task` run on without anybody awaiting it. Its error goes to the toolkit's handler of
// uncaught errors, which a task left to itself would drop.
inline void runUnawaited(QCoro::Task<> task) {
    [](QCoro::Task<> running) -> QCoro::Task<> {
        try {
            co_await std::move(running);
        } catch (...) {
            desktop::reportUncaughtError(std::current_exception());
        }
    }(std::move(task));
}

}  // namespace tavrel
