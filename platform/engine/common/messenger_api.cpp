// The messengers' half of the C interface.

#include "message_router.h"

#include <string>

namespace {

// Copies the caller's bytes into an owned string, so the caller may free its buffer as soon as the
// call returns; a size of 0 gives an empty string without reading data, which may then be null.
std::string copyOf(const uint8_t* data, size_t size) {
    return size ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
}

}  // namespace

void DesktopMessengerSetCallback(DesktopMessengerRef messenger, const char* channel,
                                 DesktopMessageCallback callback, void* user_data) {
    // messenger->side tells the router which side this callback listens for; messages that the
    // other side sends on this channel reach it.
    messenger->router.setCallback(messenger->side, channel, callback, user_data);
}

void DesktopMessengerSendResponse(DesktopMessengerRef messenger,
                                  DesktopMessageResponseHandle response, const uint8_t* data,
                                  size_t size) {
    messenger->router.respond(response, copyOf(data, size));
}

void DesktopMessengerSend(DesktopMessengerRef messenger, const char* channel, const uint8_t* data,
                          size_t size) {
    // A null reply and null user data tell the router that the sender wants no answer, so any
    // response to this message is dropped.
    messenger->router.send(messenger->side, channel, copyOf(data, size), nullptr, nullptr);
}

void DesktopMessengerSendWithReply(DesktopMessengerRef messenger, const char* channel,
                                   const uint8_t* data, size_t size, DesktopBinaryReply reply,
                                   void* user_data) {
    messenger->router.send(messenger->side, channel, copyOf(data, size), reply, user_data);
}
