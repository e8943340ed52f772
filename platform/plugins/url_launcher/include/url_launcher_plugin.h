#ifndef URL_LAUNCHER_PLUGIN_H
#define URL_LAUNCHER_PLUGIN_H

#include "desktop_engine.h"

#if defined(url_launcher_plugin_EXPORTS)
#define URL_LAUNCHER_PLUGIN_API DESKTOP_EXPORT
#else
#define URL_LAUNCHER_PLUGIN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Registers the stand-in of the URL-launcher plug-in. Nothing in the application calls it, so it
 * offers no method.
 */
URL_LAUNCHER_PLUGIN_API void UrlLauncherPluginRegisterWithRegistrar(
    DesktopPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif /* URL_LAUNCHER_PLUGIN_H */
