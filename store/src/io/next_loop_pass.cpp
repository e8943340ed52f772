#include "io/next_loop_pass.h"

#include <QTimer>

#include <utility>
#include <vector>

namespace arvex {

namespace {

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
    // A resumed task that suspends again waits for the following pass. Taken out first: a
    // resumed task may run a nested event loop, which comes back here. The two lists trade
    // places from pass to pass, so that a pass allocates nothing.
    void resumeWaiting() {
        std::vector<std::coroutine_handle<>> resuming = std::exchange(spare_, {});
        resuming.swap(waiting_);
        for (const std::coroutine_handle<> task : resuming) {
            task.resume();
        }
        resuming.clear();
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
