#include "plugin_set.h"

#include "file_saver_plugin.h"
#include "nimbo_auth_plugin.h"
#include "nimbo_core_plugin.h"
#include "nimbo_docstore_plugin.h"
#include "screen_info_plugin.h"
#include "share_plugin.h"
#include "url_launcher_plugin.h"
#include "window_manager_plugin.h"

void RegisterPluginSet(desktop::UiEngine& engine) {
    struct Plugin {
        const char* name;
        void (*register_with)(DesktopPluginRegistrarRef);
    };
    static constexpr Plugin kPlugins[] = {
        {"NimboDocstorePlugin", &NimboDocstorePluginRegisterWithRegistrar},
        {"FileSaverPlugin", &FileSaverPluginRegisterWithRegistrar},
        {"NimboAuthPlugin", &NimboAuthPluginRegisterWithRegistrar},
        {"NimboCorePlugin", &NimboCorePluginRegisterWithRegistrar},
        {"ScreenInfoPlugin", &ScreenInfoPluginRegisterWithRegistrar},
        {"SharePlugin", &SharePluginRegisterWithRegistrar},
        {"UrlLauncherPlugin", &UrlLauncherPluginRegisterWithRegistrar},
        {"WindowManagerPlugin", &WindowManagerPluginRegisterWithRegistrar},
    };
    for (const Plugin& plugin : kPlugins) {
        plugin.register_with(engine.GetRegistrarForPlugin(plugin.name));
    }
}
