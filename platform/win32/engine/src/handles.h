#pragma once

#include "desktop_engine.h"
#include "engine.h"
#include "view_window.h"

#include <memory>

// A view controller: the owner of its engine, and with it of the view.
struct DesktopViewController {
    std::unique_ptr<desktop::win32::Engine> engine;
};

namespace desktop::win32 {

// The opaque handles of the C interface are the engine's own objects.
inline Engine* fromHandle(DesktopEngineRef engine) {
    return reinterpret_cast<Engine*>(engine);
}
inline DesktopEngineRef toHandle(Engine* engine) {
    return reinterpret_cast<DesktopEngineRef>(engine);
}
inline ViewWindow* fromHandle(DesktopViewRef view) {
    return reinterpret_cast<ViewWindow*>(view);
}
inline DesktopViewRef toHandle(ViewWindow* view) {
    return reinterpret_cast<DesktopViewRef>(view);
}

}  // namespace desktop::win32
