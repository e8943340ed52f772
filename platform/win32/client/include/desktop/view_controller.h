#pragma once

#include "desktop/engine_project.h"
#include "desktop/ui_engine.h"
#include "desktop_engine.h"

#include <windows.h>

#include <memory>
#include <optional>

namespace desktop {

// An engine for a project and a view of it: the owner of both. Destroying it destroys the view
// and the engine, and with them the running application.
class ViewController {
  public:
    // Makes the engine and a view of width x height physical pixels. When either cannot be
    // made, Engine() or View() is null (the engine goes with a view that failed).
    ViewController(int width, int height, const EngineProject& project);
    ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    UiEngine* Engine() const { return engine_.get(); }
    DesktopViewRef View() const;
    // REQUIRES: a view.
    void ForceRedraw();
    // Offers a message of the host's top-level window to the engine first; the engine's result
    // when it has handled the message, nothing otherwise (always nothing without a view).
    std::optional<LRESULT> HandleTopLevelWindowProc(HWND window, UINT message, WPARAM wparam,
                                                    LPARAM lparam);

  private:
    DesktopViewControllerRef controller_ = nullptr;
    std::unique_ptr<UiEngine> engine_;
};

}  // namespace desktop
