/*
 * Registers nothing and sets no channel on the registrar.
 */
#include "share_plugin.h"

void SharePluginRegisterWithRegistrar(DesktopPluginRegistrarRef) {}
