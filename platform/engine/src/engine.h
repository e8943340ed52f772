#pragma once

#include "application_library.h"
#include "desktop/running_engine.h"
#include "desktop_engine.h"
#include "engine_core.h"
#include "hosted_engine.h"
#include "project.h"

#include <QApplication>
#include <QObject>
#include <QQuickView>

#include <memory>
#include <string>

namespace desktop::engine {

// One running project: the Qt application object (when this engine had to make it), the
// loaded application library, the message router, the plug-ins' registrars and the view.
// At most one exists at a time.
class Engine final : public QObject, public RunningEngine, public common::HostedEngine {
  public:
    // Throws std::runtime_error when the project cannot be loaded.
    explicit Engine(const DesktopEngineProperties& properties);
    // Goes in reverse order: the view with the application's content, the plug-ins, the
    // router, then the Qt application object if this engine made it.
    ~Engine() override;

    // The view is hidden until the host shows it.
    void startView(int width, int height) override;
    DesktopViewRef viewHandle() const override { return core_.viewHandle(); }

    DesktopPluginRegistrarRef registrar(const std::string& pluginName) override;
    DesktopMessengerRef pluginMessenger() override {
        return core_.messenger(common::Side::plugins);
    }
    void setNextFrameCallback(DesktopNextFrameCallback callback, void* userData) override;
    void reloadSystemFonts() override;
    void redraw() override;

    QQuickView* view() const override { return core_.view(); }
    QString assetsPath() const override { return project_.assetsPath; }
    DesktopMessengerRef messenger() override { return core_.messenger(common::Side::application); }
    void scheduleFrame() override;
    void endRunIfStartFailed() override;

    static Engine* current() { return current_; }

  private:
    void runNextFrameCallback();

    static Engine* current_;

    std::unique_ptr<QApplication> ownApplication_;
    Project project_;
    ApplicationLibrary library_;
    // The context of the router's queued deliveries and answers: they go with it, before the
    // Qt application object.
    QObject routerQueue_;
    common::EngineCore<QQuickView> core_;
    // Set by the application's first request for a frame: its start-up has shown something.
    bool frameRequested_ = false;
    DesktopNextFrameCallback nextFrame_ = nullptr;
    void* nextFrameUserData_ = nullptr;
};

}  // namespace desktop::engine
