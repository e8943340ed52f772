#pragma once

#include "desktop_engine.h"

#include <functional>
#include <string>

namespace desktop {

class ViewController;

// A running engine as the host sees it: its plug-in registrars, its fonts and one next-frame
// callback. Made and owned by a ViewController, whose C handle owns the engine itself.
class UiEngine {
  public:
    UiEngine(const UiEngine&) = delete;
    UiEngine& operator=(const UiEngine&) = delete;

    // The registrar that the named plug-in's registration function takes.
    DesktopPluginRegistrarRef GetRegistrarForPlugin(const std::string& plugin_name);
    void ReloadSystemFonts();
    // Runs callback once, when the engine has drawn its next frame, then drops it; replaces a
    // callback set before that has not run yet.
    void SetNextFrameCallback(std::function<void()> callback);

  private:
    friend class ViewController;

    explicit UiEngine(DesktopEngineRef engine) : engine_(engine) {}
    static void RunNextFrameCallback(void* user_data);

    DesktopEngineRef engine_;
    std::function<void()> next_frame_callback_;
};

}  // namespace desktop
