// The host's half of the C interface, as far as it does not depend on the engine's toolkit:
// engine, view controller, frames and registrars.

#include "c_boundary.h"
#include "hosted_engine.h"

#include <memory>

using desktop::common::callFromC;
using desktop::common::fromHandle;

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
    return callFromC("DesktopViewControllerCreate", DesktopViewControllerRef{}, [&] {
        controller->engine->startView(width, height);
        return controller.release();
    });
}

void DesktopViewControllerDestroy(DesktopViewControllerRef controller) {
    delete controller;
}

DesktopViewRef DesktopViewControllerGetView(DesktopViewControllerRef controller) {
    return controller->engine->viewHandle();
}

void DesktopEngineReloadSystemFonts(DesktopEngineRef engine) {
    // After a failure the fonts in use stay; the view keeps drawing with them.
    callFromC("DesktopEngineReloadSystemFonts", [&] { fromHandle(engine)->reloadSystemFonts(); });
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
    return callFromC("DesktopEngineGetRegistrar", DesktopPluginRegistrarRef{},
                     [&] { return fromHandle(engine)->registrar(plugin_name); });
}
