#pragma once

// The order of one back end's file tasks. Write batches queue behind the last task of any
// kind; compaction and close also wait for the last read-write task. A failed task never
// blocks the tasks behind it: its completion signal always completes normally.

#include "io/completion.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace arvex {

class ReadWriteSync {
  public:
    // A write task's place in the order, taken when the task is queued. Awaiting it waits until
    // every earlier task has ended; its end marks the task's end, however the task ends. A write
    // task that holds its turn in its own frame needs no further task around it.
    class WriteTurn {
      public:
        WriteTurn(const WriteTurn&) = delete;
        WriteTurn& operator=(const WriteTurn&) = delete;
        ~WriteTurn() { done_.complete(); }

        auto operator co_await() const noexcept { return previous_.operator co_await(); }

      private:
        friend class ReadWriteSync;
        WriteTurn(Completion previous, Completion done)
            : previous_(std::move(previous)), done_(std::move(done)) {}

        Completion previous_;
        Completion done_;
    };

    // The next write task's turn: after every task queued before it.
    WriteTurn takeWriteTurn() {
        Completion previous = std::exchange(writeTask_, Completion());
        return WriteTurn(std::move(previous), writeTask_);
    }

    // Runs `task` once every earlier read-write task and then every earlier task has ended.
    template <class TaskFactory>
    auto syncReadWrite(TaskFactory task) -> decltype(task()) {
        Completion previousRead = std::exchange(readTask_, Completion());
        Completion previousWrite = std::exchange(writeTask_, readTask_);
        return runAfter(std::move(task), std::move(previousRead), std::move(previousWrite),
                        readTask_);
    }

  private:
    template <class TaskFactory>
    static auto runAfter(TaskFactory task, Completion first, Completion second, Completion done)
        -> decltype(task()) {
        using Result = typename decltype(task())::value_type;
        co_await first;
        co_await second;
        std::exception_ptr error;
        std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> result{};
        try {
            if constexpr (std::is_void_v<Result>) {
                co_await task();
            } else {
                result.emplace(co_await task());
            }
        } catch (...) {
            error = std::current_exception();
        }
        done.complete();
        if (error) {
            std::rethrow_exception(error);
        }
        if constexpr (!std::is_void_v<Result>) {
            co_return std::move(*result);
        }
    }

    Completion readTask_ = Completion::completed();
    Completion writeTask_ = Completion::completed();
};

}  // namespace arvex
