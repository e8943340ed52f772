#ifndef WINDOW_MANAGER_PLUGIN_H
#define WINDOW_MANAGER_PLUGIN_H

#include "desktop_engine.h"

#if defined(window_manager_plugin_EXPORTS)
#define WINDOW_MANAGER_PLUGIN_API DESKTOP_EXPORT
#else
#define WINDOW_MANAGER_PLUGIN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Registers the stand-in of the window-manager plug-in. It listens on the channel
 * "window_manager":
 *   "ensureInitialized", no arguments: answers null;
 *   "setTitle", {"title": text}: sets the title of the engine's view window, answers null.
 */
WINDOW_MANAGER_PLUGIN_API void WindowManagerPluginRegisterWithRegistrar(
    DesktopPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif /* WINDOW_MANAGER_PLUGIN_H */
