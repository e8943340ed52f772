#pragma once

#include "gdi_handles.h"

#include <windows.h>

#include <cstdint>
#include <functional>

namespace desktop::win32 {

// The engine's view: a child window that shows the latest frame. Frames are drawn into a back
// buffer whether or not the window can be seen, so a host may wait for the first frame before
// it shows its window. Until a host makes it the child of its own window, the view is parked
// under the message-only parent.
class ViewWindow {
  public:
    // Throws std::system_error when the window cannot be made. onResized runs on every later
    // change of the view's size.
    ViewWindow(int width, int height, std::function<void()> onResized);
    ~ViewWindow();
    ViewWindow(const ViewWindow&) = delete;
    ViewWindow& operator=(const ViewWindow&) = delete;

    HWND handle() const { return window_; }
    // True once a host has given the view a parent of its own.
    bool embedded() const;

    // Draws frame number `frame` with `font` into the back buffer and asks for it to be shown.
    void drawFrame(std::uint64_t frame, HFONT font);

  private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam);
    LRESULT handleMessage(UINT message, WPARAM wparam, LPARAM lparam);
    void paint();

    HWND window_ = nullptr;
    HWND parkingParent_ = nullptr;
    std::function<void()> onResized_;
    UniqueMemoryDc backDc_;
    UniqueBitmap backBitmap_;
    SIZE backSize_{0, 0};
};

}  // namespace desktop::win32
