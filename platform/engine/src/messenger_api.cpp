// The plug-ins' half of the C interface: registrars and messengers.

#include "handles.h"

using desktop::engine::toHandle;

namespace {

// Copies the caller's bytes into a QByteArray, so the router's queued work does not depend on the
// caller's buffer once the call returns.
QByteArray copyOf(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

}  // namespace

// The messenger comes from the registrar's engine, not from the registrar itself.
DesktopMessengerRef DesktopPluginRegistrarGetMessenger(DesktopPluginRegistrarRef registrar) {
    return registrar->engine.pluginMessenger();
}

DesktopViewRef DesktopPluginRegistrarGetView(DesktopPluginRegistrarRef registrar) {
    return toHandle(registrar->engine.view());
}

// Stored on the registrar and called from its destructor; setting it again replaces the earlier
// handler and data.
void DesktopPluginRegistrarSetDestructionHandler(DesktopPluginRegistrarRef registrar,
                                                 DesktopRegistrarDestructionHandler handler,
                                                 void* user_data) {
    registrar->destructionHandler = handler;
    registrar->destructionUserData = user_data;
}

void DesktopMessengerSetCallback(DesktopMessengerRef messenger, const char* channel,
                                 DesktopMessageCallback callback, void* user_data) {
    // The channel text is copied; a null callback removes the listener on this messenger's side.
    messenger->router.setCallback(messenger->side, QByteArray(channel), callback, user_data);
}

void DesktopMessengerSendResponse(DesktopMessengerRef messenger,
                                  DesktopMessageResponseHandle response, const uint8_t* data,
                                  size_t size) {
    // The router aborts the process when response is not open, so answering the same message twice
    // ends the program.
    messenger->router.respond(response, copyOf(data, size));
}

void DesktopMessengerSend(DesktopMessengerRef messenger, const char* channel, const uint8_t* data,
                          size_t size) {
    // No reply function is given, so the router closes the response without calling anyone back.
    messenger->router.send(messenger->side, QByteArray(channel), copyOf(data, size), nullptr,
                           nullptr);
}

void DesktopMessengerSendWithReply(DesktopMessengerRef messenger, const char* channel,
                                   const uint8_t* data, size_t size, DesktopBinaryReply reply,
                                   void* user_data) {
    messenger->router.send(messenger->side, QByteArray(channel), copyOf(data, size), reply,
                           user_data);
}
