#pragma once

#include "application_library.h"
#include "desktop_application.h"
#include "desktop_engine.h"
#include "gdi_handles.h"
#include "message_router.h"
#include "plugin_registrar.h"
#include "project.h"
#include "task_queue.h"
#include "view_window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace desktop::win32 {

// One running project: the loaded application library, the task queue that stands for the
// engine's event loop, the message router, the plug-ins' registrars and the view. At most one
// exists at a time.
class Engine {
  public:
    // Throws std::runtime_error or std::system_error when the project cannot be loaded.
    explicit Engine(const DesktopEngineProperties& properties);
    // Goes in reverse order: the view, the plug-ins, the router, the task queue.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Makes the view, parked until a host embeds it, and queues the entry routine.
    // REQUIRES: no view yet. Throws std::invalid_argument for an empty size.
    void startView(int width, int height);

    // The registrar of a plug-in name, made on first request.
    DesktopPluginRegistrarRef registrar(const std::string& pluginName);
    DesktopMessengerRef pluginMessenger() { return router_.messenger(common::Side::plugins); }
    DesktopMessengerRef applicationMessenger() {
        return router_.messenger(common::Side::application);
    }
    ViewWindow* view() const { return view_.get(); }

    void setNextFrameCallback(DesktopNextFrameCallback callback, void* userData);
    void setFrameObserver(DesktopFrameObserver observer, void* userData);
    void reloadSystemFonts();
    // Queues one frame; a frame already queued serves this request too.
    void scheduleFrame();

    static Engine* current() { return current_; }

  private:
    // Runs the application's entry routine. An error that escapes it ended the application's
    // start-up: it is reported as the toolkit reports uncaught errors, and the process ends with
    // exit status 1 before a frame can show the host's window.
    void runEntryRoutine();
    void drawFrame();

    static Engine* current_;

    Project project_;
    ApplicationLibrary library_;
    TaskQueue tasks_;
    common::MessageRouter router_;
    UniqueFont font_;
    std::vector<std::unique_ptr<DesktopPluginRegistrar>> registrars_;
    std::unique_ptr<ViewWindow> view_;
    bool framePending_ = false;
    std::uint64_t frames_ = 0;
    DesktopNextFrameCallback nextFrame_ = nullptr;
    void* nextFrameUserData_ = nullptr;
    DesktopFrameObserver frameObserver_ = nullptr;
    void* frameObserverUserData_ = nullptr;
};

}  // namespace desktop::win32
