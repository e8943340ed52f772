#pragma once

#include "desktop_engine.h"

#include <string>

namespace desktop::win32 {
class Engine;
}

// What a plug-in's registration function gets: its engine, and the handler that frees the
// plug-in's state when the engine goes.
struct DesktopPluginRegistrar {
    DesktopPluginRegistrar(desktop::win32::Engine& engine, std::string name);
    ~DesktopPluginRegistrar();
    DesktopPluginRegistrar(const DesktopPluginRegistrar&) = delete;
    DesktopPluginRegistrar& operator=(const DesktopPluginRegistrar&) = delete;

    desktop::win32::Engine& engine;
    const std::string name;
    DesktopRegistrarDestructionHandler destructionHandler = nullptr;
    void* destructionUserData = nullptr;
};
