/*
 * Registers nothing: the registrar is left untouched and no channel listens.
 */
#include "file_saver_plugin.h"

void FileSaverPluginRegisterWithRegistrar(DesktopPluginRegistrarRef) {}
