#pragma once

#include "desktop_engine.h"
#include "engine.h"

#include <QQuickView>
#include <QScreen>

#include <memory>

// A view controller: the owner of its engine, and with it of the view.
struct DesktopViewController {
    std::unique_ptr<desktop::engine::Engine> engine;
};

namespace desktop::engine {

// The opaque handles of the C interface are the engine's own objects.
inline Engine* fromHandle(DesktopEngineRef engine) {
    return reinterpret_cast<Engine*>(engine);
}
inline DesktopEngineRef toHandle(Engine* engine) {
    return reinterpret_cast<DesktopEngineRef>(engine);
}
inline QQuickView* fromHandle(DesktopViewRef view) {
    return reinterpret_cast<QQuickView*>(view);
}
inline DesktopViewRef toHandle(QQuickView* view) {
    return reinterpret_cast<DesktopViewRef>(view);
}
inline QScreen* fromHandle(DesktopMonitorRef monitor) {
    return reinterpret_cast<QScreen*>(monitor);
}

}  // namespace desktop::engine
