/*
 * Leaves the registrar untouched, so nothing listens for this plug-in.
 */
#include "url_launcher_plugin.h"

void UrlLauncherPluginRegisterWithRegistrar(DesktopPluginRegistrarRef) {}
