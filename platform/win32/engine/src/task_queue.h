#pragma once

#include <windows.h>

#include <deque>
#include <functional>

namespace desktop::win32 {

// Runs closures later, from the thread's message loop, in the order they were posted: each post
// leaves one wake-up message for a hidden message-only window, and each wake-up runs the oldest
// closure. Closures still queued when the queue goes are dropped with it.
class TaskQueue {
  public:
    // Throws std::system_error when the hidden window cannot be made.
    TaskQueue();
    ~TaskQueue();
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;

    void post(std::function<void()> task);

  private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam);
    // Runs the oldest closure. The closure may destroy the queue: nothing touches it afterwards.
    void runOldest();

    HWND window_ = nullptr;
    std::deque<std::function<void()>> tasks_;
};

}  // namespace desktop::win32
