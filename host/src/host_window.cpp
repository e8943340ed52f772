#include "host_window.h"

#include "plugin_set.h"

#include <optional>

HostWindow::HostWindow(const desktop::EngineProject& project) : project(project) {}

// A view controller is still held when the native window was never destroyed: after a failed
// AfterWindowCreated, or when a quit message ended the loop while the window was open. It goes
// as in BeforeWindowDestroyed; then the project, then the base part.
HostWindow::~HostWindow() {
    view_controller.reset();
}

LRESULT HostWindow::HandleWindowMessage(HWND window, UINT message, WPARAM wparam,
                                        LPARAM lparam) noexcept {
    if (view_controller) {
        const std::optional<LRESULT> result =
            view_controller->HandleTopLevelWindowProc(window, message, wparam, lparam);
        if (result) {
            return *result;
        }
    }
    if (message == WM_FONTCHANGE && view_controller && view_controller->Engine() != nullptr) {
        view_controller->Engine()->ReloadSystemFonts();
    }
    return Win32Window::HandleWindowMessage(window, message, wparam, lparam);
}

bool HostWindow::AfterWindowCreated() {
    if (!Win32Window::AfterWindowCreated()) {
        return false;
    }
    const RECT frame = QueryClientRect();
    view_controller = std::make_unique<desktop::ViewController>(frame.right - frame.left,
                                                                frame.bottom - frame.top, project);
    if (view_controller->Engine() == nullptr || view_controller->View() == nullptr) {
        return false;
    }
    RegisterPluginSet(*view_controller->Engine());
    EmbedChildWindow(DesktopViewGetHWND(view_controller->View()));
    view_controller->Engine()->SetNextFrameCallback([this] { ShowTopWindow(); });
    view_controller->ForceRedraw();
    return true;
}

void HostWindow::BeforeWindowDestroyed() {
    // reset() clears the field before it destroys the controller, so messages that the dying
    // view sends this window find no engine.
    view_controller.reset();
    Win32Window::BeforeWindowDestroyed();
}
