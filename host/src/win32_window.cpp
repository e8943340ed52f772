#include "win32_window.h"

#include "desktop_engine.h"

#include <dwmapi.h>

namespace {

constexpr wchar_t kWindowClassName[] = L"HOST_RUNNER_WIN32_WINDOW";
constexpr int kIconResource = 101;
constexpr double kDefaultDpi = 96.0;

constexpr wchar_t kThemeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kLightThemeValue[] = L"AppsUseLightTheme";
// DWMWA_USE_IMMERSIVE_DARK_MODE, which mingw-w64 10's dwmapi.h does not name.
constexpr DWORD kUseImmersiveDarkMode = 20;

// The number of Win32Window objects alive, on the UI thread.
int32_t g_live_window_count = 0;

int32_t Scale(int32_t value, double scale) {
    return static_cast<int32_t>(static_cast<double>(value) * scale);
}

// Gives the title bar the look of the user's app theme: dark for a light-theme value of 0,
// light for any other value; without a readable value the bar keeps its look.
void ApplyTitleBarTheme(HWND window) {
    DWORD light_theme = 0;
    DWORD size = sizeof(light_theme);
    if (RegGetValueW(HKEY_CURRENT_USER, kThemeKey, kLightThemeValue, RRF_RT_REG_DWORD, nullptr,
                     &light_theme, &size) != ERROR_SUCCESS) {
        return;
    }
    const BOOL dark = light_theme == 0 ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kUseImmersiveDarkMode, &dark, sizeof(dark));
}

// Lets the system scale the non-client area with the DPI, where it offers that.
void EnableNonClientScaling(HWND window) {
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (user32 == nullptr) {
        return;
    }
    using EnableNonClientDpiScalingFunction = BOOL(WINAPI*)(HWND);
    // Through the generic function pointer type, which any function pointer converts to.
    const auto enable = reinterpret_cast<EnableNonClientDpiScalingFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable != nullptr) {
        enable(window);
    }
    FreeLibrary(user32);
}

}  // namespace

// Registers the window class on first use and unregisters it on request. Made on first use and
// never freed.
class Win32Window::WindowClassKeeper {
  public:
    static WindowClassKeeper& Instance() {
        static WindowClassKeeper* const keeper = new WindowClassKeeper();
        return *keeper;
    }

    const wchar_t* GetWindowClass() {
        if (!registered) {
            WNDCLASSW window_class{};
            window_class.style = CS_HREDRAW | CS_VREDRAW;
            window_class.lpfnWndProc = &Win32Window::StaticWindowProcedure;
            window_class.cbClsExtra = 0;
            window_class.cbWndExtra = 0;
            window_class.hInstance = GetModuleHandleW(nullptr);
            window_class.hIcon = LoadIconW(window_class.hInstance, MAKEINTRESOURCEW(kIconResource));
            window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            window_class.hbrBackground = nullptr;
            window_class.lpszMenuName = nullptr;
            window_class.lpszClassName = kWindowClassName;
            RegisterClassW(&window_class);
            registered = true;
        }
        return kWindowClassName;
    }

    void UnregisterWindowClass() {
        UnregisterClassW(kWindowClassName, nullptr);
        registered = false;
    }

  private:
    WindowClassKeeper() = default;

    bool registered = false;
};

Win32Window::Win32Window() {
    ++g_live_window_count;
}

Win32Window::~Win32Window() {
    --g_live_window_count;
    DestroyTopWindow();
}

bool Win32Window::CreateTopWindow(const std::wstring& title, const Point& origin,
                                  const Size& size) {
    DestroyTopWindow();
    const wchar_t* window_class = WindowClassKeeper::Instance().GetWindowClass();
    const HMONITOR monitor = MonitorFromPoint(POINT{origin.x, origin.y}, MONITOR_DEFAULTTONEAREST);
    const double scale = DesktopGetDpiForMonitor(monitor) / kDefaultDpi;
    // WM_NCCREATE reaches StaticWindowProcedure during this call. Without WS_VISIBLE the window
    // starts hidden.
    const HWND window =
        CreateWindowExW(0, window_class, title.c_str(), WS_OVERLAPPEDWINDOW, Scale(origin.x, scale),
                        Scale(origin.y, scale), Scale(size.width, scale), Scale(size.height, scale),
                        nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (window == nullptr) {
        return false;
    }
    ApplyTitleBarTheme(window);
    return AfterWindowCreated();
}

void Win32Window::DestroyTopWindow() {
    BeforeWindowDestroyed();
    if (top_window != nullptr) {
        // Sends WM_DESTROY first, whose handling runs BeforeWindowDestroyed once more.
        DestroyWindow(top_window);
        top_window = nullptr;
    }
    if (g_live_window_count == 0) {
        WindowClassKeeper::Instance().UnregisterWindowClass();
    }
}

RECT Win32Window::QueryClientRect() {
    RECT rect{};
    GetClientRect(top_window, &rect);
    return rect;
}

void Win32Window::EmbedChildWindow(HWND child) {
    embedded_child = child;
    SetParent(child, top_window);
    const RECT frame = QueryClientRect();
    MoveWindow(child, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
               TRUE);
    SetFocus(child);
}

void Win32Window::SetExitOnDestroy(bool exit_on_destroy) {
    this->exit_on_destroy = exit_on_destroy;
}

bool Win32Window::ShowTopWindow() {
    return ShowWindow(top_window, SW_SHOWNORMAL) != 0;
}

LRESULT Win32Window::HandleWindowMessage(HWND window, UINT message, WPARAM wparam,
                                         LPARAM lparam) noexcept {
    switch (message) {
        case WM_DESTROY:
            top_window = nullptr;
            DestroyTopWindow();
            if (exit_on_destroy) {
                PostQuitMessage(0);
            }
            return 0;
        case WM_SIZE: {
            // The message's own size is not read: the child takes the whole client area.
            const RECT frame = QueryClientRect();
            if (embedded_child != nullptr) {
                MoveWindow(embedded_child, frame.left, frame.top, frame.right - frame.left,
                           frame.bottom - frame.top, TRUE);
            }
            return 0;
        }
        case WM_ACTIVATE:
            if (embedded_child != nullptr) {
                SetFocus(embedded_child);
            }
            return 0;
        case WM_DPICHANGED: {
            // The system's suggestion, taken exactly.
            const auto* suggested = reinterpret_cast<const RECT*>(lparam);
            SetWindowPos(window, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_DWMCOLORIZATIONCOLORCHANGED:
            ApplyTitleBarTheme(window);
            return 0;
        default:
            // The kept handle on purpose, not the message's: null after WM_DESTROY, so that the
            // dying window's last messages get no default handling.
            return DefWindowProcW(top_window, message, wparam, lparam);
    }
}

bool Win32Window::AfterWindowCreated() {
    return true;
}

void Win32Window::BeforeWindowDestroyed() {}

LRESULT CALLBACK Win32Window::StaticWindowProcedure(HWND window, UINT message, WPARAM wparam,
                                                    LPARAM lparam) noexcept {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        auto* that = static_cast<Win32Window*>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(that));
        EnableNonClientScaling(window);
        that->top_window = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    auto* that = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (that != nullptr) {
        return that->HandleWindowMessage(window, message, wparam, lparam);
    }
    // Messages before WM_NCCREATE.
    return DefWindowProcW(window, message, wparam, lparam);
}
