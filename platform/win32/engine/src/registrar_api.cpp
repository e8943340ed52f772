// The plug-ins' half of the C interface: registrars.

#include "handles.h"

using desktop::win32::toHandle;

DesktopMessengerRef DesktopPluginRegistrarGetMessenger(DesktopPluginRegistrarRef registrar) {
    // Returns the messenger that the registrar's engine gives to plug-ins.
    return registrar->engine.pluginMessenger();
}

DesktopViewRef DesktopPluginRegistrarGetView(DesktopPluginRegistrarRef registrar) {
    // The engine's view is wrapped as the C handle type.
    return toHandle(registrar->engine.view());
}

void DesktopPluginRegistrarSetDestructionHandler(DesktopPluginRegistrarRef registrar,
                                                 DesktopRegistrarDestructionHandler handler,
                                                 void* user_data) {
    // A later call replaces both values; the registrar's destructor uses the last pair.
    registrar->destructionHandler = handler;
    registrar->destructionUserData = user_data;
}
