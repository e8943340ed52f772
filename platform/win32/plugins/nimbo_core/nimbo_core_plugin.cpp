// The Windows build's stand-in of the cloud backend's core channel plug-in. Its only application
// is the host's probe, which never calls the core, so it registers and offers no method.

#include "nimbo_core_plugin.h"

void NimboCorePluginRegisterWithRegistrar(DesktopPluginRegistrarRef) {}
