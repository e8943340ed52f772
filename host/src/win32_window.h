#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// The base of the program's top-level window: registers the window class once, creates an
// overlapped window scaled to the DPI of the monitor nearest its origin and hidden at first,
// routes its messages to HandleWindowMessage, keeps one hosted child window sized to the client
// area and focused, follows the user's app theme in the title bar and, when asked, posts the
// quit message when the window is destroyed. Everything runs on the thread that creates it.
class Win32Window {
  public:
    struct Point {
        int32_t x;
        int32_t y;
    };
    struct Size {
        int32_t width;
        int32_t height;
    };

    Win32Window();
    // Runs after a derived class's destructor, so the hooks that it reaches are the base's.
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Creates the hidden window; origin and size are in logical units of a 96-DPI screen, and
    // the size is the outer one. A window that this object still has goes first. Returns false
    // when the window cannot be made or AfterWindowCreated fails; the hidden window then stays
    // until DestroyTopWindow or the destructor.
    bool CreateTopWindow(const std::wstring& title, const Point& origin, const Size& size);
    // Runs BeforeWindowDestroyed, destroys the native window if there is one, and unregisters
    // the window class when no window object is left.
    void DestroyTopWindow();
    RECT QueryClientRect();
    // Makes child the hosted window: a child of this window, filling its client area, focused.
    void EmbedChildWindow(HWND child);
    void SetExitOnDestroy(bool exit_on_destroy);
    // Shows the window normally. True when it was visible before.
    bool ShowTopWindow();

  protected:
    // Handles the window's messages; derived classes pass on what they do not handle.
    virtual LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wparam,
                                        LPARAM lparam) noexcept;
    // Runs at the end of CreateTopWindow, while the window is still hidden.
    virtual bool AfterWindowCreated();
    // Runs before the native window goes: on DestroyTopWindow and again on WM_DESTROY.
    virtual void BeforeWindowDestroyed();

  private:
    class WindowClassKeeper;

    static LRESULT CALLBACK StaticWindowProcedure(HWND window, UINT message, WPARAM wparam,
                                                  LPARAM lparam) noexcept;

    bool exit_on_destroy = false;
    // Set on WM_NCCREATE, cleared on WM_DESTROY and by DestroyTopWindow.
    HWND top_window = nullptr;
    // Set by EmbedChildWindow; nothing clears it.
    HWND embedded_child = nullptr;
};
