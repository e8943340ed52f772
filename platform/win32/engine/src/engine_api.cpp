// The host's half of the C interface: engine, view controller and view.

#include "handles.h"
#include "trace.h"

#include <shellscalingapi.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

using desktop::win32::Engine;
using desktop::win32::fromHandle;
using desktop::win32::toHandle;
using desktop::win32::trace;

namespace {

constexpr uint32_t defaultDpi = 96;

// The C interface cannot throw: the reason goes to the standard error stream and the caller
// gets null.
void report(const char* operation, const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", operation, error.what());
    std::fflush(stderr);
}

std::string hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%04x", value);
    return text;
}

}  // namespace

DesktopEngineRef DesktopEngineCreate(const DesktopEngineProperties* properties) {
    if (Engine::current()) {
        std::fprintf(stderr, "DesktopEngineCreate: an engine already exists in this process\n");
        trace("engine-create-failed");
        return nullptr;
    }
    try {
        Engine* engine = new Engine(*properties);
        trace("engine-create");
        return toHandle(engine);
    } catch (const std::exception& error) {
        report("DesktopEngineCreate", error);
        trace("engine-create-failed");
        return nullptr;
    }
}

void DesktopEngineDestroy(DesktopEngineRef engine) {
    delete fromHandle(engine);
}

DesktopViewControllerRef DesktopViewControllerCreate(int width, int height,
                                                     DesktopEngineRef engine) {
    if (!engine) {
        return nullptr;
    }
    auto controller = std::make_unique<DesktopViewController>();
    controller->engine.reset(fromHandle(engine));
    try {
        controller->engine->startView(width, height);
    } catch (const std::exception& error) {
        report("DesktopViewControllerCreate", error);
        return nullptr;
    }
    trace("view-controller-create " + std::to_string(width) + "x" + std::to_string(height));
    return controller.release();
}

void DesktopViewControllerDestroy(DesktopViewControllerRef controller) {
    if (controller) {
        trace("view-controller-destroy");
    }
    delete controller;
}

DesktopViewRef DesktopViewControllerGetView(DesktopViewControllerRef controller) {
    return toHandle(controller->engine->view());
}

DesktopNativeWindow DesktopViewGetHWND(DesktopViewRef view) {
    return fromHandle(view)->handle();
}

bool DesktopViewControllerHandleTopLevelWindowProc(DesktopViewControllerRef, HWND, UINT message,
                                                   WPARAM, LPARAM, LRESULT*) {
    // The stand-in handles none of the host's messages; it only records that it saw them.
    trace("window-message " + hex(message));
    return false;
}

void DesktopEngineReloadSystemFonts(DesktopEngineRef engine) {
    try {
        fromHandle(engine)->reloadSystemFonts();
    } catch (const std::exception& error) {
        // The fonts in use stay; the view keeps drawing with them.
        report("DesktopEngineReloadSystemFonts", error);
    }
}

void DesktopEngineSetNextFrameCallback(DesktopEngineRef engine, DesktopNextFrameCallback callback,
                                       void* user_data) {
    fromHandle(engine)->setNextFrameCallback(callback, user_data);
}

void DesktopViewControllerForceRedraw(DesktopViewControllerRef controller) {
    controller->engine->scheduleFrame();
}

DesktopPluginRegistrarRef DesktopEngineGetRegistrar(DesktopEngineRef engine,
                                                    const char* plugin_name) {
    try {
        return fromHandle(engine)->registrar(plugin_name);
    } catch (const std::exception& error) {
        report("DesktopEngineGetRegistrar", error);
        return nullptr;
    }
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
