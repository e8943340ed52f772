#ifndef NIMBO_AUTH_PLUGIN_H
#define NIMBO_AUTH_PLUGIN_H

#include "desktop_engine.h"

#if defined(nimbo_auth_plugin_EXPORTS)
#define NIMBO_AUTH_PLUGIN_API DESKTOP_EXPORT
#else
#define NIMBO_AUTH_PLUGIN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Registers the stand-in of the cloud backend's authentication channel plug-in. Nothing in the
 * application calls it, so it offers no method.
 */
NIMBO_AUTH_PLUGIN_API void NimboAuthPluginRegisterWithRegistrar(
    DesktopPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif /* NIMBO_AUTH_PLUGIN_H */
