#ifndef SCREEN_INFO_PLUGIN_H
#define SCREEN_INFO_PLUGIN_H

#include "desktop_engine.h"

#if defined(screen_info_plugin_EXPORTS)
#define SCREEN_INFO_PLUGIN_API DESKTOP_EXPORT
#else
#define SCREEN_INFO_PLUGIN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Registers the stand-in of the screen-information plug-in. Nothing in the application calls it, so
 * it offers no method.
 */
SCREEN_INFO_PLUGIN_API void ScreenInfoPluginRegisterWithRegistrar(
    DesktopPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif /* SCREEN_INFO_PLUGIN_H */
