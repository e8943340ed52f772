/*
 * Registers each entry of desktop::pluginSet, in list order, through a registrar named after it.
 */
#include "plugin_set.h"

#include "desktop_plugin_set.h"

void RegisterPluginSet(desktop::UiEngine& engine) {
    for (const desktop::PluginSetEntry& plugin : desktop::pluginSet) {
        plugin.registerWith(engine.GetRegistrarForPlugin(plugin.name));
    }
}
