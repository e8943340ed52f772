/*
 * A registrar holds its engine and plug-in name, and on destruction calls the destruction handler,
 * if one was set, with its user data.
 */
#include "plugin_registrar.h"

#include <utility>

DesktopPluginRegistrar::DesktopPluginRegistrar(desktop::win32::Engine& owner,
                                               std::string pluginName)
    : engine(owner), name(std::move(pluginName)) {}

DesktopPluginRegistrar::~DesktopPluginRegistrar() {
    if (destructionHandler) {
        destructionHandler(destructionUserData);
    }
}
