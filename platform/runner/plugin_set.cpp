/*
 * Hands each entry of desktop::pluginSet, in table order, a registrar named after that plug-in.
 */
#include "plugin_set.h"

#include "desktop_plugin_set.h"

namespace tavrel::runner {

void registerPluginSet(DesktopEngineRef engine) {
    for (const desktop::PluginSetEntry& plugin : desktop::pluginSet) {
        plugin.registerWith(DesktopEngineGetRegistrar(engine, plugin.name));
    }
}

}  // namespace tavrel::runner
