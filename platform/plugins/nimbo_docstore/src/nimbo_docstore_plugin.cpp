/*
 * Does nothing with the registrar, so no channel answers for this plug-in.
 */
#include "nimbo_docstore_plugin.h"

void NimboDocstorePluginRegisterWithRegistrar(DesktopPluginRegistrarRef) {}
