/*
 * Registers the runner's fixed set of plug-ins with an engine. Each table entry pairs a registrar
 * name with that plug-in's registration function. Each function is called in table order with the
 * registrar that the engine keeps under that name.
 */
#include "plugin_set.h"

#include "file_saver_plugin.h"
#include "nimbo_auth_plugin.h"
#include "nimbo_core_plugin.h"
#include "nimbo_docstore_plugin.h"
#include "screen_info_plugin.h"
#include "share_plugin.h"
#include "url_launcher_plugin.h"
#include "window_manager_plugin.h"

namespace tavrel::runner {

void registerPluginSet(DesktopEngineRef engine) {
    struct Plugin {
        const char* name;
        void (*registerWith)(DesktopPluginRegistrarRef);
    };
    static constexpr Plugin plugins[] = {
        {"NimboDocstorePlugin", &NimboDocstorePluginRegisterWithRegistrar},
        {"FileSaverPlugin", &FileSaverPluginRegisterWithRegistrar},
        {"NimboAuthPlugin", &NimboAuthPluginRegisterWithRegistrar},
        {"NimboCorePlugin", &NimboCorePluginRegisterWithRegistrar},
        {"ScreenInfoPlugin", &ScreenInfoPluginRegisterWithRegistrar},
        {"SharePlugin", &SharePluginRegisterWithRegistrar},
        {"UrlLauncherPlugin", &UrlLauncherPluginRegisterWithRegistrar},
        {"WindowManagerPlugin", &WindowManagerPluginRegisterWithRegistrar},
    };
    // The engine keeps one registrar per name, so calling this twice would hand each plug-in the
    // same registrar again.
    for (const Plugin& plugin : plugins) {
        plugin.registerWith(DesktopEngineGetRegistrar(engine, plugin.name));
    }
}

}  // namespace tavrel::runner
