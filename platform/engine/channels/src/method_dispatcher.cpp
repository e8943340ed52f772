/*
 * Attaches a table of handlers to one channel. install allocates a dispatcher, hands its ownership
 * to the registrar's destruction handler and registers onMessage on the registrar's messenger with
 * the same pointer as user data. Each message is decoded, passed to the handler of its method, and
 * answered with the encoded result, the error or empty bytes.
 */
#include "desktop/method_dispatcher.h"

#include "desktop/method_codec.h"

#include <utility>

namespace desktop {

void MethodDispatcher::install(DesktopPluginRegistrarRef registrar, const QByteArray& channel,
                               std::map<QString, Handler> handlers) {
    // Held only through the raw pointer; destroy deletes it when the registrar goes.
    auto* dispatcher = new MethodDispatcher(std::move(handlers));
    DesktopPluginRegistrarSetDestructionHandler(registrar, &MethodDispatcher::destroy, dispatcher);
    DesktopMessengerSetCallback(DesktopPluginRegistrarGetMessenger(registrar), channel.constData(),
                                &MethodDispatcher::onMessage, dispatcher);
}

MethodDispatcher::MethodDispatcher(std::map<QString, Handler> handlers)
    : handlers_(std::move(handlers)) {}

void MethodDispatcher::onMessage(DesktopMessengerRef messenger, const char*, const uint8_t* message,
                                 size_t size, DesktopMessageResponseHandle response,
                                 void* userData) {
    const auto* dispatcher = static_cast<const MethodDispatcher*>(userData);
    // Copies the message bytes into a QByteArray for decoding.
    const QByteArray reply = dispatcher->answer(
        QByteArray(reinterpret_cast<const char*>(message), static_cast<qsizetype>(size)));
    // Every message gets a response, even an empty one.
    DesktopMessengerSendResponse(messenger, response,
                                 reinterpret_cast<const uint8_t*>(reply.constData()),
                                 static_cast<size_t>(reply.size()));
}

void MethodDispatcher::destroy(void* userData) {
    delete static_cast<MethodDispatcher*>(userData);
}

QByteArray MethodDispatcher::answer(const QByteArray& message) const {
    try {
        const MethodCall call = decodeMethodCall(message);
        const auto handler = handlers_.find(call.method);
        // No handler gives empty bytes, which are not an error reply.
        if (handler == handlers_.end()) {
            return QByteArray();
        }
        return encodeSuccessReply(handler->second(call.arguments));
    } catch (const PlatformError& error) {
        return encodeErrorReply(error);
    }
}

}  // namespace desktop
