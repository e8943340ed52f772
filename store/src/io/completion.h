#pragma once

// A one-shot completion signal that any number of tasks can await. Completing it resumes
// every waiter from the event loop, not from inside the completing call: the task that
// completes it finishes its own step first (a write job hands its result to its caller before
// the next job starts). A failed completion rethrows its error in each waiter.

#include <QTimer>

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace arvex {

class Completion {
  public:
    Completion() : state_(std::make_shared<State>()) {}

    static Completion completed() {
        Completion completion;
        completion.complete();
        return completion;
    }

    void complete() { finish(nullptr); }
    void fail(std::exception_ptr error) { finish(std::move(error)); }

    auto operator co_await() const noexcept {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->done; }
            void await_suspend(std::coroutine_handle<> waiter) { state->waiters.push_back(waiter); }
            void await_resume() const {
                if (state->error) {
                    std::rethrow_exception(state->error);
                }
            }
        };
        return Awaiter{state_};
    }

  private:
    struct State {
        bool done = false;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
    };

    void finish(std::exception_ptr error) {
        if (state_->done) {
            return;
        }
        state_->done = true;
        state_->error = std::move(error);
        for (const std::coroutine_handle<> waiter : std::exchange(state_->waiters, {})) {
            QTimer::singleShot(0, [waiter] { waiter.resume(); });
        }
    }

    std::shared_ptr<State> state_;
};

}  // namespace arvex
