// The application's half of the Win32 engine's interface (desktop_application.h).

#include "desktop_application.h"
#include "engine.h"

using desktop::win32::Engine;

// Each function looks up the single current engine. When none runs, these calls return null or do
// nothing instead of failing.
DesktopMessengerRef DesktopApplicationGetMessenger(void) {
    Engine* engine = Engine::current();
    return engine ? engine->applicationMessenger() : nullptr;
}

HWND DesktopApplicationGetViewWindow(void) {
    Engine* engine = Engine::current();
    // An engine whose view has not been started yet has no window.
    return engine && engine->view() ? engine->view()->handle() : nullptr;
}

void DesktopApplicationSetFrameObserver(DesktopFrameObserver observer, void* user_data) {
    if (Engine* engine = Engine::current()) {
        engine->setFrameObserver(observer, user_data);
    }
}
