// The host's half of the C interface that depends on Qt: engine creation, the view's window,
// window messages, monitors and streams.

#include "engine.h"
#include "hosted_engine.h"

#include <QGuiApplication>
#include <QQuickView>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace {

constexpr uint32_t defaultDpi = 96;

}  // namespace

DesktopEngineRef DesktopEngineCreate(const DesktopEngineProperties* properties) {
    return desktop::common::createEngine<desktop::engine::Engine>(*properties);
}

DesktopNativeWindow DesktopViewGetHWND(DesktopViewRef view) {
    QWindow* window = desktop::common::EngineCore<QQuickView>::fromHandle(view);
    // The view's window is passed on as the opaque native-window pointer.
    return reinterpret_cast<DesktopNativeWindow>(window);
}

bool DesktopViewControllerHandleTopLevelWindowProc(DesktopViewControllerRef, DesktopNativeWindow,
                                                   DesktopWindowMessage, DesktopWParam,
                                                   DesktopLParam, DesktopLResult*) {
    // The Qt engine handles no top-level message, so the host always handles its own.
    return false;
}

uint32_t DesktopGetDpiForMonitor(DesktopMonitorRef monitor) {
    // Without a Qt GUI application there are no screens to ask.
    if (!qGuiApp) {
        return defaultDpi;
    }
    // A null monitor stands for the primary screen; with no screen at all the answer is 96.
    QScreen* screen =
        monitor ? reinterpret_cast<QScreen*>(monitor) : QGuiApplication::primaryScreen();
    if (!screen) {
        return defaultDpi;
    }
    // Rounded to the nearest integer: a logical DPI of 144.0 gives 144, and 119.5 gives 120.
    return static_cast<uint32_t>(std::lround(screen->logicalDotsPerInch()));
}

void DesktopResyncOutputStreams(void) {}
