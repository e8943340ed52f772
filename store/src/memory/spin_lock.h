#pragma once

// A lock for critical sections of a few instructions, such as taking a block off a free list:
// one atomic exchange takes it and a plain store gives it back, where a mutex makes two atomic
// operations and two calls. A thread that finds it taken yields until it is free.

#include <atomic>
#include <thread>

namespace arvex {

class SpinLock {
  public:
    void lock() noexcept {
        while (taken_.exchange(true, std::memory_order_acquire)) {
            while (taken_.load(std::memory_order_relaxed)) {
                std::this_thread::yield();
            }
        }
    }
    void unlock() noexcept { taken_.store(false, std::memory_order_release); }

  private:
    std::atomic<bool> taken_{false};
};

}  // namespace arvex
