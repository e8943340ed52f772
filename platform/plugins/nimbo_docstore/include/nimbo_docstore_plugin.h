#ifndef NIMBO_DOCSTORE_PLUGIN_H
#define NIMBO_DOCSTORE_PLUGIN_H

#include "desktop_engine.h"

#if defined(nimbo_docstore_plugin_EXPORTS)
#define NIMBO_DOCSTORE_PLUGIN_API DESKTOP_EXPORT
#else
#define NIMBO_DOCSTORE_PLUGIN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Registers the stand-in of the cloud document database's channel plug-in. Nothing in the
 * application calls it, so it offers no method.
 */
NIMBO_DOCSTORE_PLUGIN_API void NimboDocstorePluginRegisterWithRegistrar(
    DesktopPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif /* NIMBO_DOCSTORE_PLUGIN_H */
