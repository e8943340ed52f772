/*
 * An empty registration: the registrar goes unused and no channel is set up.
 */
#include "nimbo_auth_plugin.h"

void NimboAuthPluginRegisterWithRegistrar(DesktopPluginRegistrarRef) {}
