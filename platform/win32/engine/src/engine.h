#pragma once

#include "application_library.h"
#include "desktop_application.h"
#include "desktop_engine.h"
#include "engine_core.h"
#include "gdi_handles.h"
#include "hosted_engine.h"
#include "project.h"
#include "task_queue.h"
#include "view_window.h"

#include <cstdint>
#include <string>

namespace desktop::win32 {

// One running project: the loaded application library, the task queue that stands for the
// engine's event loop, the message router, the plug-ins' registrars and the view. At most one
// exists at a time.
class Engine final : public common::HostedEngine {
  public:
    // Throws std::runtime_error or std::system_error when the project cannot be loaded.
    explicit Engine(const DesktopEngineProperties& properties);
    // Goes in reverse order: the view, the plug-ins, the router, the task queue.
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The view is parked until a host embeds it.
    void startView(int width, int height) override;
    DesktopViewRef viewHandle() const override { return core_.viewHandle(); }
    ViewWindow* view() const { return core_.view(); }

    DesktopPluginRegistrarRef registrar(const std::string& pluginName) override;
    DesktopMessengerRef pluginMessenger() override {
        return core_.messenger(common::Side::plugins);
    }
    DesktopMessengerRef applicationMessenger() {
        return core_.messenger(common::Side::application);
    }

    void setNextFrameCallback(DesktopNextFrameCallback callback, void* userData) override;
    void setFrameObserver(DesktopFrameObserver observer, void* userData);
    void reloadSystemFonts() override;
    void redraw() override { scheduleFrame(); }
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
    UniqueFont font_;
    common::EngineCore<ViewWindow> core_;
    bool framePending_ = false;
    std::uint64_t frames_ = 0;
    DesktopNextFrameCallback nextFrame_ = nullptr;
    void* nextFrameUserData_ = nullptr;
    DesktopFrameObserver frameObserver_ = nullptr;
    void* frameObserverUserData_ = nullptr;
};

}  // namespace desktop::win32
