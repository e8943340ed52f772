#ifndef NIMBO_CORE_PLUGIN_H
#define NIMBO_CORE_PLUGIN_H

#include "desktop_engine.h"

#if defined(nimbo_core_plugin_EXPORTS)
#define NIMBO_CORE_PLUGIN_API DESKTOP_EXPORT
#else
#define NIMBO_CORE_PLUGIN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Registers the stand-in of the cloud backend's core channel plug-in. It listens on the channel
 * "nimbo/core" and keeps the apps of this process:
 *   "initializeCore", no arguments: the list of the apps held so far (empty at process start);
 *   "initializeApp", {"name": text, "options": map}: holds the app, in place of one of the same
 *   name, and answers it as {"name": text, "options": map, "pluginConstants": map}.
 */
NIMBO_CORE_PLUGIN_API void NimboCorePluginRegisterWithRegistrar(
    DesktopPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif /* NIMBO_CORE_PLUGIN_H */
