#pragma once

#include "c_boundary.h"
#include "desktop_engine.h"

#include <memory>
#include <string>

namespace desktop::common {

// An engine as the C interface sees it, whichever toolkit draws its view: what the host's and
// the plug-ins' halves of the interface call on it. At most one exists at a time.
class HostedEngine {
  public:
    virtual ~HostedEngine() = default;

    // Makes the view and queues the entry routine. REQUIRES: no view yet.
    // Throws std::invalid_argument for an empty size.
    virtual void startView(int width, int height) = 0;
    // Null until a view controller has taken the engine.
    virtual DesktopViewRef viewHandle() const = 0;

    // The registrar of a plug-in name, made on first request.
    virtual DesktopPluginRegistrarRef registrar(const std::string& pluginName) = 0;
    virtual DesktopMessengerRef pluginMessenger() = 0;

    virtual void setNextFrameCallback(DesktopNextFrameCallback callback, void* userData) = 0;
    virtual void reloadSystemFonts() = 0;
    // Asks for a new frame of the view.
    virtual void redraw() = 0;
};

// An engine handle of the C interface is the engine's HostedEngine part.
inline HostedEngine* fromHandle(DesktopEngineRef engine) {
    return reinterpret_cast<HostedEngine*>(engine);
}
inline DesktopEngineRef toHandle(HostedEngine* engine) {
    return reinterpret_cast<DesktopEngineRef>(engine);
}

// Makes the process's engine, of type Engine (a HostedEngine with a static current(), the
// engine that exists). Returns null, after a message on the standard error stream, when an
// engine exists already or this one cannot be made.
template <class Engine>
DesktopEngineRef createEngine(const DesktopEngineProperties& properties) {
    if (Engine::current()) {
        reportFailure("DesktopEngineCreate", "an engine already exists in this process");
        return nullptr;
    }
    return callFromC("DesktopEngineCreate", DesktopEngineRef{},
                     [&] { return toHandle(new Engine(properties)); });
}

}  // namespace desktop::common

// A view controller: the owner of its engine, and with it of the view.
struct DesktopViewController {
    std::unique_ptr<desktop::common::HostedEngine> engine;
};
