/*
 * Lists the host's plug-ins as pairs of a name and a registration function, so a host can register
 * each one, in array order, by walking pluginSet.
 */
#pragma once

#include "desktop_engine.h"
#include "file_saver_plugin.h"
#include "nimbo_auth_plugin.h"
#include "nimbo_core_plugin.h"
#include "nimbo_docstore_plugin.h"
#include "screen_info_plugin.h"
#include "share_plugin.h"
#include "url_launcher_plugin.h"
#include "window_manager_plugin.h"

namespace desktop {

// One plug-in: its name as text and the function that registers it with a registrar.
struct PluginSetEntry {
    const char* name;
    void (*registerWith)(DesktopPluginRegistrarRef);
};

// The host's eight plug-ins, in the fixed order of their registration.
inline constexpr PluginSetEntry pluginSet[] = {
    {"NimboDocstorePlugin", &NimboDocstorePluginRegisterWithRegistrar},
    {"FileSaverPlugin", &FileSaverPluginRegisterWithRegistrar},
    {"NimboAuthPlugin", &NimboAuthPluginRegisterWithRegistrar},
    {"NimboCorePlugin", &NimboCorePluginRegisterWithRegistrar},
    {"ScreenInfoPlugin", &ScreenInfoPluginRegisterWithRegistrar},
    {"SharePlugin", &SharePluginRegisterWithRegistrar},
    {"UrlLauncherPlugin", &UrlLauncherPluginRegisterWithRegistrar},
    {"WindowManagerPlugin", &WindowManagerPluginRegisterWithRegistrar},
};

}  // namespace desktop
