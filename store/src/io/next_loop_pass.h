#pragma once

// Awaiting NextLoopPass suspends the task until the next pass of its thread's event loop. One
// zero-interval timer per thread resumes every task waiting for that pass: cheaper than a
// posted event per task, each of which wakes the loop through the dispatcher's wake-up
// descriptor. Tasks that start waiting while that pass resumes tasks are resumed in the same
// pass, in the order they began to wait, until the pass has run for about a millisecond: a run
// of awaited file calls then costs no poll of the loop per call, and the loop still runs
// between such runs.

#include <coroutine>

namespace arvex {

struct NextLoopPass {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> task) const;
    void await_resume() const noexcept {}
};

}  // namespace arvex
