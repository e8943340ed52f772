/*
 * Builds a plug-in's registrar over its engine; on destruction it calls the plug-in's destruction
 * handler, if one was set, with its user data.
 */
#include "plugin_registrar.h"

#include <utility>

DesktopPluginRegistrar::DesktopPluginRegistrar(desktop::common::HostedEngine& owner,
                                               std::string pluginName)
    : engine(owner), name(std::move(pluginName)) {}

DesktopPluginRegistrar::~DesktopPluginRegistrar() {
    if (destructionHandler) {
        destructionHandler(destructionUserData);
    }
}
