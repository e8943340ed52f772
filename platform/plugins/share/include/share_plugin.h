#ifndef SHARE_PLUGIN_H
#define SHARE_PLUGIN_H

#include "desktop_engine.h"

#if defined(share_plugin_EXPORTS)
#define SHARE_PLUGIN_API DESKTOP_EXPORT
#else
#define SHARE_PLUGIN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Registers the stand-in of the sharing plug-in. Nothing in the application calls it, so it offers
 * no method.
 */
SHARE_PLUGIN_API void SharePluginRegisterWithRegistrar(DesktopPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif /* SHARE_PLUGIN_H */
