#ifndef FILE_SAVER_PLUGIN_H
#define FILE_SAVER_PLUGIN_H

#include "desktop_engine.h"

#if defined(file_saver_plugin_EXPORTS)
#define FILE_SAVER_PLUGIN_API DESKTOP_EXPORT
#else
#define FILE_SAVER_PLUGIN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Registers the stand-in of the file-saving plug-in. Nothing in the application calls it, so it
 * offers no method.
 */
FILE_SAVER_PLUGIN_API void FileSaverPluginRegisterWithRegistrar(
    DesktopPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif /* FILE_SAVER_PLUGIN_H */
