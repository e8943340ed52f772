// The host's half of the C interface that depends on Win32: engine creation, the view's window,
// window messages, monitors and streams.

#include "engine.h"
#include "hosted_engine.h"
#include "trace.h"

#include <shellscalingapi.h>

#include <cstdio>
#include <string>

using desktop::win32::trace;

namespace {

constexpr uint32_t defaultDpi = 96;

std::string hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%04x", value);
    return text;
}

}  // namespace

DesktopEngineRef DesktopEngineCreate(const DesktopEngineProperties* properties) {
    const DesktopEngineRef engine =
        desktop::common::createEngine<desktop::win32::Engine>(*properties);
    trace(engine ? "engine-create" : "engine-create-failed");
    return engine;
}

DesktopNativeWindow DesktopViewGetHWND(DesktopViewRef view) {
    return desktop::common::EngineCore<desktop::win32::ViewWindow>::fromHandle(view)->handle();
}

bool DesktopViewControllerHandleTopLevelWindowProc(DesktopViewControllerRef, HWND, UINT message,
                                                   WPARAM, LPARAM, LRESULT*) {
    // The stand-in handles none of the host's messages; it only records that it saw them.
    trace("window-message " + hex(message));
    return false;
}

uint32_t DesktopGetDpiForMonitor(HMONITOR monitor) {
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)) || dpiX == 0) {
        return defaultDpi;
    }
    return dpiX;
}

void DesktopResyncOutputStreams(void) {
    // Every module of the program shares the C run-time's streams (msvcrt.dll), so the host's
    // reopened streams are the engine's too: there is nothing to bind again.
}
