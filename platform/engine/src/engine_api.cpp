// The host's half of the C interface: engine, view controller and view.

#include "handles.h"

#include <QGuiApplication>
#include <QWindow>

#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>

using desktop::engine::Engine;
using desktop::engine::fromHandle;
using desktop::engine::toHandle;

namespace {

constexpr uint32_t defaultDpi = 96;

// The C interface cannot throw: the reason goes to the standard error stream and the caller
// gets null.
void report(const char* operation, const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", operation, error.what());
}

}  // namespace

DesktopEngineRef DesktopEngineCreate(const DesktopEngineProperties* properties) {
    if (Engine::current()) {
        std::fprintf(stderr, "DesktopEngineCreate: an engine already exists in this process\n");
        return nullptr;
    }
    try {
        return toHandle(new Engine(*properties));
    } catch (const std::exception& error) {
        report("DesktopEngineCreate", error);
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
    return controller.release();
}

void DesktopViewControllerDestroy(DesktopViewControllerRef controller) {
    delete controller;
}

DesktopViewRef DesktopViewControllerGetView(DesktopViewControllerRef controller) {
    return toHandle(controller->engine->view());
}

DesktopNativeWindow DesktopViewGetHWND(DesktopViewRef view) {
    QWindow* window = fromHandle(view);
    return reinterpret_cast<DesktopNativeWindow>(window);
}

bool DesktopViewControllerHandleTopLevelWindowProc(DesktopViewControllerRef, DesktopNativeWindow,
                                                   DesktopWindowMessage, DesktopWParam,
                                                   DesktopLParam, DesktopLResult*) {
    return false;
}

void DesktopEngineReloadSystemFonts(DesktopEngineRef engine) {
    fromHandle(engine)->reloadSystemFonts();
}

void DesktopEngineSetNextFrameCallback(DesktopEngineRef engine, DesktopNextFrameCallback callback,
                                       void* user_data) {
    fromHandle(engine)->setNextFrameCallback(callback, user_data);
}

void DesktopViewControllerForceRedraw(DesktopViewControllerRef controller) {
    controller->engine->redraw();
}

DesktopPluginRegistrarRef DesktopEngineGetRegistrar(DesktopEngineRef engine,
                                                    const char* plugin_name) {
    try {
        return fromHandle(engine)->registrar(QByteArray(plugin_name));
    } catch (const std::exception& error) {
        report("DesktopEngineGetRegistrar", error);
        return nullptr;
    }
}

uint32_t DesktopGetDpiForMonitor(DesktopMonitorRef monitor) {
    if (!qGuiApp) {
        return defaultDpi;
    }
    QScreen* screen = monitor ? fromHandle(monitor) : QGuiApplication::primaryScreen();
    if (!screen) {
        return defaultDpi;
    }
    return static_cast<uint32_t>(std::lround(screen->logicalDotsPerInch()));
}

void DesktopResyncOutputStreams(void) {}
