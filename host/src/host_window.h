#pragma once

#include "win32_window.h"

#include "desktop/engine_project.h"
#include "desktop/view_controller.h"

#include <memory>

// The program's main window: starts the UI engine on the project as soon as the native window
// exists, hosts the engine's view as its only child, and shows itself when the engine has drawn
// its first frame. The engine sees every top-level message first; it goes with the native
// window.
class HostWindow : public Win32Window {
  public:
    // Keeps a copy of the project.
    explicit HostWindow(const desktop::EngineProject& project);
    ~HostWindow() override;

  protected:
    LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wparam,
                                LPARAM lparam) noexcept override;
    // Starts the engine and its view at the client size, registers the plug-ins, embeds the
    // view and asks to be shown at the next frame. False when the engine or its view cannot be
    // made.
    bool AfterWindowCreated() override;
    void BeforeWindowDestroyed() override;

  private:
    desktop::EngineProject project;
    // Declared after the project, so that it goes first. Set by AfterWindowCreated, cleared by
    // BeforeWindowDestroyed.
    std::unique_ptr<desktop::ViewController> view_controller;
};
