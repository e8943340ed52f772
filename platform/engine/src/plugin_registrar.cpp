/*
 * Holds one plug-in's engine, name and destruction handler; the handler, when set, runs with its
 * data as the registrar is destroyed.
 */
#include "plugin_registrar.h"

#include <utility>

DesktopPluginRegistrar::DesktopPluginRegistrar(desktop::engine::Engine& owner,
                                               QByteArray pluginName)
    : engine(owner), name(std::move(pluginName)) {}

DesktopPluginRegistrar::~DesktopPluginRegistrar() {
    if (destructionHandler) {
        destructionHandler(destructionUserData);
    }
}
