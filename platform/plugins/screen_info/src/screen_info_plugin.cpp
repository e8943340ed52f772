/*
 * An empty registration that leaves the registrar unused.
 */
#include "screen_info_plugin.h"

void ScreenInfoPluginRegisterWithRegistrar(DesktopPluginRegistrarRef) {}
