#include "io/next_loop_pass.h"

#include <QTimer>

#include <chrono>
#include <utility>
#include <vector>

namespace arvex {

namespace {

// How long one pass may keep resuming tasks that began to wait during it.
constexpr std::chrono::microseconds kLongestPass{1000};

class LoopPass {
  public:
    LoopPass() {
        timer_.setSingleShot(true);
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { resumeWaiting(); });
    }

    void add(std::coroutine_handle<> task) {
        waiting_.push_back(task);
        if (!timer_.isActive()) {
            timer_.start();
        }
    }

  private:
    // Each round is taken out first: a resumed task may run a nested event loop, which comes
    // back here. A task that waits again after the pass's time is up waits for the timer, which
    // its `add` armed. The two lists trade places from round to round, so that a pass allocates
    // nothing.
    void resumeWaiting() {
        const auto end = std::chrono::steady_clock::now() + kLongestPass;
        std::vector<std::coroutine_handle<>> resuming = std::exchange(spare_, {});
        do {
            resuming.swap(waiting_);
            for (const std::coroutine_handle<> task : resuming) {
                task.resume();
            }
            resuming.clear();
        } while (!waiting_.empty() && std::chrono::steady_clock::now() < end);
        if (waiting_.empty()) {
            timer_.stop();
        }
        spare_ = std::move(resuming);
    }

    QTimer timer_;
    std::vector<std::coroutine_handle<>> waiting_;
    std::vector<std::coroutine_handle<>> spare_;
};

}  // namespace

void NextLoopPass::await_suspend(std::coroutine_handle<> task) const {
    thread_local LoopPass pass;
    pass.add(task);
}

}  // namespace arvex
