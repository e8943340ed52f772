/*
 * Builds the text of probe report lines from Win32 queries about the host's top-level window and
 * the view inside it: rectangles, class data, style bits, DPI, show state and title. Each function
 * reads the window afresh when it is called and returns one line without writing it, so callers
 * choose when a fact is sampled. Two local helpers keep the format uniform: rectangles become
 * position plus size, and booleans become "1" or "0". Hexadecimal and UTF-8 text come from the
 * report helpers.
 */
#include "window_facts.h"

#include "report.h"

#include <string>

namespace probe {
namespace {

// Size is derived from the edges, so left=10 and right=1290 give x=10 width=1280.
std::string rectText(const RECT& rect) {
    return "x=" + std::to_string(rect.left) + " y=" + std::to_string(rect.top) +
           " width=" + std::to_string(rect.right - rect.left) +
           " height=" + std::to_string(rect.bottom - rect.top);
}

const char* flag(bool value) {
    return value ? "1" : "0";
}

}  // namespace

std::string windowRectLine(HWND top) {
    RECT rect{};
    GetWindowRect(top, &rect);
    return "window " + rectText(rect);
}

std::string clientLine(HWND top) {
    RECT rect{};
    GetClientRect(top, &rect);
    // GetClientRect always reports (0, 0) as the top-left corner, so right and bottom are already
    // the width and height.
    return "client width=" + std::to_string(rect.right) + " height=" + std::to_string(rect.bottom);
}

std::string viewLine(HWND top, HWND view) {
    RECT rect{};
    GetWindowRect(view, &rect);
    // The RECT is read as two POINTs, top-left and bottom-right, which is why the count is 2. The
    // screen coordinates become client coordinates of top, so a view that fills the client area
    // reads x=0 y=0.
    MapWindowPoints(HWND_DESKTOP, top, reinterpret_cast<POINT*>(&rect), 2);
    return "view " + rectText(rect) + " parent-is-top=" + flag(GetParent(view) == top);
}

std::string classLine(HWND top) {
    wchar_t name[256] = {};
    GetClassNameW(top, name, 256);
    const auto classValue = [top](int index) { return GetClassLongPtrW(top, index); };
    const HMODULE program = GetModuleHandleW(nullptr);
    // Each flag compares a handle that the class holds with one loaded here: the program module,
    // icon resource 101 from that module, and the system arrow cursor. A match prints 1.
    return "class name=" + utf8(name) + " style=0x" + hexNumber(classValue(GCL_STYLE), 4) +
           " extra=" + std::to_string(classValue(GCL_CBCLSEXTRA)) + "," +
           std::to_string(classValue(GCL_CBWNDEXTRA)) + " module-is-program=" +
           flag(classValue(GCLP_HMODULE) == reinterpret_cast<ULONG_PTR>(program)) +
           " icon-is-101=" +
           flag(classValue(GCLP_HICON) ==
                reinterpret_cast<ULONG_PTR>(LoadIconW(program, MAKEINTRESOURCEW(101)))) +
           " cursor-is-arrow=" +
           flag(classValue(GCLP_HCURSOR) ==
                reinterpret_cast<ULONG_PTR>(LoadCursorW(nullptr, IDC_ARROW))) +
           " background=" + flag(classValue(GCLP_HBRBACKGROUND) != 0) +
           " menu=" + flag(GetMenu(top) != nullptr);
}

std::string styleLine(HWND top) {
    const auto style = static_cast<DWORD>(GetWindowLongW(top, GWL_STYLE));
    // The overlapped flag needs every bit of WS_OVERLAPPEDWINDOW, not just one. The awareness
    // number belongs to the calling thread's DPI context, not to the window, and is the numeric
    // value of the DPI_AWARENESS enumeration.
    return std::string("window-style overlapped=") +
           flag((style & WS_OVERLAPPEDWINDOW) == WS_OVERLAPPEDWINDOW) +
           " visible=" + flag(style & WS_VISIBLE) + " dpi=" + std::to_string(GetDpiForWindow(top)) +
           " awareness=" +
           std::to_string(static_cast<int>(
               GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext())));
}

std::string showStateText(HWND top) {
    return std::string("visible=") + flag(IsWindowVisible(top)) + " iconic=" + flag(IsIconic(top)) +
           " zoomed=" + flag(IsZoomed(top));
}

std::string titleOf(HWND top) {
    // The extra unit leaves room for the terminating null that GetWindowTextW writes. Resizing to
    // the count that was actually copied drops that null, and it also drops any shortfall when the
    // title shrank between the two calls.
    std::wstring title(static_cast<std::size_t>(GetWindowTextLengthW(top)) + 1, L'\0');
    title.resize(static_cast<std::size_t>(
        GetWindowTextW(top, title.data(), static_cast<int>(title.size()))));
    return utf8(title);
}

}  // namespace probe
