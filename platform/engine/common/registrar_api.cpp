// The plug-ins' half of the C interface: registrars.

#include "plugin_registrar.h"

DesktopMessengerRef DesktopPluginRegistrarGetMessenger(DesktopPluginRegistrarRef registrar) {
    // The registrar only forwards to its engine, which hands out its plug-ins-side messenger.
    return registrar->engine.pluginMessenger();
}

DesktopViewRef DesktopPluginRegistrarGetView(DesktopPluginRegistrarRef registrar) {
    return registrar->engine.viewHandle();
}

void DesktopPluginRegistrarSetDestructionHandler(DesktopPluginRegistrarRef registrar,
                                                 DesktopRegistrarDestructionHandler handler,
                                                 void* user_data) {
    // Overwrites any earlier handler and its data; the registrar's destructor later calls this
    // handler with this user data.
    registrar->destructionHandler = handler;
    registrar->destructionUserData = user_data;
}
