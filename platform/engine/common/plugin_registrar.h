#pragma once

#include "desktop_engine.h"
#include "hosted_engine.h"

#include <string>

// What a plug-in's registration function gets: its engine, and the handler that frees the
// plug-in's state when the engine goes.
struct DesktopPluginRegistrar {
    DesktopPluginRegistrar(desktop::common::HostedEngine& engine, std::string name);
    ~DesktopPluginRegistrar();
    DesktopPluginRegistrar(const DesktopPluginRegistrar&) = delete;
    DesktopPluginRegistrar& operator=(const DesktopPluginRegistrar&) = delete;

    desktop::common::HostedEngine& engine;
    const std::string name;
    DesktopRegistrarDestructionHandler destructionHandler = nullptr;
    void* destructionUserData = nullptr;
};
