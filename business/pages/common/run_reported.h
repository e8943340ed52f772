#pragma once

#include "desktop/uncaught_error.h"

#include <exception>
#include <utility>

namespace tavrel {

// Runs `work` for a caller that must not see an error: the UI engine, when it makes a page's
// state or calls one of its handlers, cannot pass a C++ exception on. The error goes to the
// toolkit's handler of uncaught errors instead, and the page goes on.
template <class Work>
void runReported(Work&& work) {
    try {
        std::forward<Work>(work)();
    } catch (...) {
        desktop::reportUncaughtError(std::current_exception());
    }
}

}  // namespace tavrel
