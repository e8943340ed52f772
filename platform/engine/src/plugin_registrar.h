#pragma once

#include "desktop_engine.h"

#include <QByteArray>

namespace desktop::engine {
class Engine;
}

// What a plug-in's registration function gets: its engine, and the handler that frees the
// plug-in's state when the engine goes.
struct DesktopPluginRegistrar {
    DesktopPluginRegistrar(desktop::engine::Engine& engine, QByteArray name);
    ~DesktopPluginRegistrar();
    DesktopPluginRegistrar(const DesktopPluginRegistrar&) = delete;
    DesktopPluginRegistrar& operator=(const DesktopPluginRegistrar&) = delete;

    desktop::engine::Engine& engine;
    const QByteArray name;
    DesktopRegistrarDestructionHandler destructionHandler = nullptr;
    void* destructionUserData = nullptr;
};
