/*
 * Makes the view a child window created under HWND_MESSAGE and keeps that first parent, so
 * embedded can detect a host's reparenting. drawFrame renders a caption into a bitmap held by a
 * memory DC and invalidates the window. On WM_PAINT that bitmap is copied out, and WM_ERASEBKGND
 * is swallowed so no background fill precedes the copy. The window procedure reaches the object
 * through the window's user data, stored on WM_NCCREATE from the creation parameter.
 */
#include "view_window.h"

#include "engine_module.h"

#include <string>
#include <system_error>
#include <utility>

namespace desktop::win32 {
namespace {

constexpr wchar_t className[] = L"DESKTOP_ENGINE_VIEW";
constexpr COLORREF background = RGB(0x0b, 0x0b, 0x0d);
constexpr COLORREF foreground = RGB(0xe6, 0xe1, 0xe5);

}  // namespace

ViewWindow::ViewWindow(int width, int height, std::function<void()> onResized)
    : onResized_(std::move(onResized)) {
    registerEngineWindowClass(className, &ViewWindow::windowProcedure);
    window_ = CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                              width, height, HWND_MESSAGE, nullptr, engineModule(), this);
    if (!window_) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "Cannot make the engine's view window");
    }
    // The message-only parent is recorded now, before any host can reparent the view.
    parkingParent_ = GetAncestor(window_, GA_PARENT);
}

ViewWindow::~ViewWindow() {
    // The window procedure must not reach this object while it goes.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
}

bool ViewWindow::embedded() const {
    return GetAncestor(window_, GA_PARENT) != parkingParent_;
}

void ViewWindow::drawFrame(std::uint64_t frame, HFONT font) {
    RECT client{};
    GetClientRect(window_, &client);
    const SIZE size{client.right - client.left, client.bottom - client.top};
    if (!backDc_) {
        // The memory DC is created once and kept; only the bitmap follows the client size.
        backDc_.reset(CreateCompatibleDC(nullptr));
    }
    // The bitmap is rebuilt on the first frame and on every size change. A 0x0 client still gets a
    // 1x1 bitmap while backSize_ records 0x0, so the next 0x0 frame reuses it.
    if (!backBitmap_ || size.cx != backSize_.cx || size.cy != backSize_.cy) {
        // The bitmap is made compatible with the window's DC, since one compatible with a new
        // memory DC would be monochrome.
        HDC screen = GetDC(window_);
        backBitmap_.reset(
            CreateCompatibleBitmap(screen, size.cx > 0 ? size.cx : 1, size.cy > 0 ? size.cy : 1));
        ReleaseDC(window_, screen);
        backSize_ = size;
    }
    HDC dc = backDc_.get();
    // The previous bitmap and font are selected back before returning, so the memory DC does not
    // keep the caller's font.
    const HGDIOBJ oldBitmap = SelectObject(dc, backBitmap_.get());
    const HGDIOBJ oldFont = SelectObject(dc, font);
    HBRUSH brush = CreateSolidBrush(background);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, foreground);
    const std::wstring caption = L"frame " + std::to_wstring(frame);
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &client,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    // FALSE asks for WM_PAINT without erasing; the back buffer reaches the screen in paint.
    InvalidateRect(window_, nullptr, FALSE);
}

LRESULT CALLBACK ViewWindow::windowProcedure(HWND window, UINT message, WPARAM wparam,
                                             LPARAM lparam) {
    // WM_NCCREATE arrives before CreateWindowExW returns, so window_ is set here for messages
    // handled during creation, such as WM_SIZE.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        reinterpret_cast<ViewWindow*>(create->lpCreateParams)->window_ = window;
    }
    auto* view = reinterpret_cast<ViewWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages that come before the user data is set, or after the destructor clears it, get
    // default handling.
    if (!view) {
        return DefWindowProcW(window, message, wparam, lparam);
    }
    return view->handleMessage(message, wparam, lparam);
}

LRESULT ViewWindow::handleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            paint();
            return 0;
        case WM_SIZE:
            // During creation the size is the one asked for; only later changes redraw.
            if (backBitmap_) {
                onResized_();
            }
            return 0;
        default:
            return DefWindowProcW(window_, message, wparam, lparam);
    }
}

void ViewWindow::paint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window_, &paint);
    // Before the first frame there is no bitmap, and painting only validates the region so
    // WM_PAINT is not repeated.
    if (backBitmap_) {
        const HGDIOBJ oldBitmap = SelectObject(backDc_.get(), backBitmap_.get());
        BitBlt(dc, 0, 0, backSize_.cx, backSize_.cy, backDc_.get(), 0, 0, SRCCOPY);
        SelectObject(backDc_.get(), oldBitmap);
    }
    EndPaint(window_, &paint);
}

}  // namespace desktop::win32
