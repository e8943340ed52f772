/*
 * Backs the queue with a message-only window whose user data points back at the queue. post pairs
 * each appended closure with one posted wake-up, and the window procedure turns each wake-up into
 * one runOldest call.
 */
#include "task_queue.h"

#include "engine_module.h"

#include <system_error>
#include <utility>

namespace desktop::win32 {
namespace {

constexpr wchar_t className[] = L"DESKTOP_ENGINE_TASKS";
constexpr UINT wakeUp = WM_APP + 1;

}  // namespace

TaskQueue::TaskQueue() {
    registerEngineWindowClass(className, &TaskQueue::windowProcedure);
    window_ = CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              engineModule(), nullptr);
    if (!window_) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "Cannot make the engine's task window");
    }
    // Until this is set, the window procedure reads null and passes every message to
    // DefWindowProcW.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TaskQueue::~TaskQueue() {
    DestroyWindow(window_);
}

void TaskQueue::post(std::function<void()> task) {
    tasks_.push_back(std::move(task));
    // If the wake-up cannot be posted, the closure is removed again, so queued closures and
    // pending wake-ups stay one to one.
    if (!PostMessageW(window_, wakeUp, 0, 0)) {
        tasks_.pop_back();
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "Cannot post to the engine's task window");
    }
}

LRESULT CALLBACK TaskQueue::windowProcedure(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam) {
    auto* queue = reinterpret_cast<TaskQueue*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == wakeUp && queue) {
        queue->runOldest();
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

void TaskQueue::runOldest() {
    // A wake-up that finds nothing queued does nothing.
    if (tasks_.empty()) {
        return;
    }
    // The closure is moved out and popped before it runs, so it can post further closures without
    // disturbing the deque.
    const std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    task();
}

}  // namespace desktop::win32
