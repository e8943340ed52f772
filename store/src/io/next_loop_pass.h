#pragma once

// Awaiting NextLoopPass suspends the task until the next pass of its thread's event loop. One
// zero-interval timer per thread resumes every task waiting for that pass: cheaper than a
// posted event per task, each of which wakes the loop through the dispatcher's wake-up
// descriptor.

#include <coroutine>

namespace arvex {

struct NextLoopPass {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> task) const;
    void await_resume() const noexcept {}
};

}  // namespace arvex
