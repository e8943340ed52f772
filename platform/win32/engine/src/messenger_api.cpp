// The plug-ins' half of the C interface: registrars and messengers.

#include "handles.h"

#include <string>

using desktop::win32::toHandle;

namespace {

// For a zero size this returns an empty string without reading data, so a null data pointer with
// size zero is accepted.
std::string copyOf(const uint8_t* data, size_t size) {
    return size ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
}

}  // namespace

// The messenger is taken from the registrar's engine, not held by the registrar.
DesktopMessengerRef DesktopPluginRegistrarGetMessenger(DesktopPluginRegistrarRef registrar) {
    return registrar->engine.pluginMessenger();
}

// The engine's view object is turned into the opaque C handle type by toHandle.
DesktopViewRef DesktopPluginRegistrarGetView(DesktopPluginRegistrarRef registrar) {
    return toHandle(registrar->engine.view());
}

void DesktopPluginRegistrarSetDestructionHandler(DesktopPluginRegistrarRef registrar,
                                                 DesktopRegistrarDestructionHandler handler,
                                                 void* user_data) {
    // A later call replaces both the handler and its user data. The registrar's destructor calls
    // whichever pair was set last.
    registrar->destructionHandler = handler;
    registrar->destructionUserData = user_data;
}

void DesktopMessengerSetCallback(DesktopMessengerRef messenger, const char* channel,
                                 DesktopMessageCallback callback, void* user_data) {
    // The callback is registered on this messenger's side of the router, keyed by the channel
    // name.
    messenger->router.setCallback(messenger->side, channel, callback, user_data);
}

void DesktopMessengerSendResponse(DesktopMessengerRef messenger,
                                  DesktopMessageResponseHandle response, const uint8_t* data,
                                  size_t size) {
    // The payload is copied into an owned string before it reaches the router, so the caller may
    // free its buffer as soon as this returns.
    messenger->router.respond(response, copyOf(data, size));
}

void DesktopMessengerSend(DesktopMessengerRef messenger, const char* channel, const uint8_t* data,
                          size_t size) {
    // A null reply and null user data are passed, so no answer is delivered back to the sender.
    messenger->router.send(messenger->side, channel, copyOf(data, size), nullptr, nullptr);
}

void DesktopMessengerSendWithReply(DesktopMessengerRef messenger, const char* channel,
                                   const uint8_t* data, size_t size, DesktopBinaryReply reply,
                                   void* user_data) {
    // The reply callback and its user data go to the router together with the copied payload.
    messenger->router.send(messenger->side, channel, copyOf(data, size), reply, user_data);
}
