/*
 * Routes byte messages between the two sides. Each side keeps one receiver per channel. send
 * queues a delivery to the opposite side on the router's event loop. deliver either answers empty
 * at once when nothing listens, or records an open response and calls the receiver. respond closes
 * that entry once and queues answer, which calls the sender's reply function if it gave one.
 */
#include "message_router.h"

#include <QMetaObject>

#include <cstdio>
#include <cstdlib>

namespace desktop::engine {
namespace {

// Messages always go to the side opposite the sender.
Side otherSide(Side side) {
    return side == Side::plugins ? Side::application : Side::plugins;
}

const uint8_t* bytesOf(const QByteArray& bytes) {
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}

}  // namespace

// Each messenger holds this router and its side, so the C interface can reach both from the handle
// alone.
MessageRouter::MessageRouter() : messengers_{{*this, Side::plugins}, {*this, Side::application}} {}

MessageRouter::~MessageRouter() = default;

void MessageRouter::setCallback(Side side, const QByteArray& channel,
                                DesktopMessageCallback callback, void* userData) {
    // Setting a callback again on the same side and channel replaces the earlier receiver and its
    // data.
    if (callback) {
        receivers_[index(side)][channel] = Receiver{callback, userData};
    } else {
        receivers_[index(side)].erase(channel);
    }
}

void MessageRouter::send(Side from, const QByteArray& channel, const QByteArray& message,
                         DesktopBinaryReply reply, void* userData) {
    // The lambda keeps its own copies of channel and message, so delivery does not depend on the
    // caller's arrays after send returns.
    const DesktopMessageResponse destination{reply, userData};
    QMetaObject::invokeMethod(
        this,
        [this, to = otherSide(from), channel, message, destination] {
            deliver(to, channel, message, destination);
        },
        Qt::QueuedConnection);
}

void MessageRouter::respond(DesktopMessageResponseHandle response, const QByteArray& answer) {
    const auto open = open_.find(response);
    if (open == open_.end()) {
        // Answering twice, or with a foreign handle, would hand a reply to the wrong caller.
        std::fprintf(stderr, "desktop_engine: answer to a message that is not waiting for one\n");
        std::abort();
    }
    // Copied before the erase, because erasing frees the stored response that open->second points
    // to.
    const DesktopMessageResponse destination = *open->second;
    open_.erase(open);
    // A sender that passed no reply gets nothing back, but its entry has still been closed above.
    if (destination.reply) {
        QMetaObject::invokeMethod(
            this, [this, destination, answer] { this->answer(destination, answer); },
            Qt::QueuedConnection);
    }
}

void MessageRouter::deliver(Side to, const QByteArray& channel, const QByteArray& message,
                            DesktopMessageResponse destination) {
    // An unknown channel is answered with empty bytes right away, which the reply receives as a
    // null pointer and size zero.
    const auto receiver = receivers_[index(to)].find(channel);
    if (receiver == receivers_[index(to)].end()) {
        answer(destination, QByteArray());
        return;
    }
    // The heap copy's address is the handle given to the receiver; it stays valid until respond
    // erases it from open_.
    auto response = std::make_unique<DesktopMessageResponse>(destination);
    const DesktopMessageResponseHandle handle = response.get();
    open_.emplace(handle, std::move(response));
    // The receiver is copied first, so the callback can change its own registration without
    // pulling the values out from under this call.
    const Receiver target = receiver->second;
    target.callback(messenger(to), channel.constData(), bytesOf(message),
                    static_cast<std::size_t>(message.size()), handle, target.userData);
}

void MessageRouter::answer(DesktopMessageResponse destination, const QByteArray& bytes) {
    if (destination.reply) {
        // Empty bytes go out as a null pointer, so an empty answer and a missing receiver look the
        // same to the reply.
        destination.reply(bytes.isEmpty() ? nullptr : bytesOf(bytes),
                          static_cast<std::size_t>(bytes.size()), destination.userData);
    }
}

}  // namespace desktop::engine
