/*
 * Carries messages between the plug-ins' side and the application's side. send posts a delivery to
 * the other side. deliver finds the receiver, records an open response keyed by its own address
 * and calls the callback. respond removes that record and posts the answer to the sender's reply.
 * A message without a receiver is answered with empty bytes inside the delivery.
 */
#include "message_router.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace desktop::common {
namespace {

Side otherSide(Side side) {
    return side == Side::plugins ? Side::application : Side::plugins;
}

const uint8_t* bytesOf(const std::string& bytes) {
    return reinterpret_cast<const uint8_t*>(bytes.data());
}

}  // namespace

MessageRouter::MessageRouter(Post post)
    : post_(std::move(post)), messengers_{{*this, Side::plugins}, {*this, Side::application}} {}

void MessageRouter::setCallback(Side side, const std::string& channel,
                                DesktopMessageCallback callback, void* userData) {
    if (callback) {
        // One receiver per side and channel; a later call replaces the earlier one.
        receivers_[index(side)][channel] = Receiver{callback, userData};
    } else {
        receivers_[index(side)].erase(channel);
    }
}

void MessageRouter::send(Side from, const std::string& channel, std::string message,
                         DesktopBinaryReply reply, void* userData) {
    const DesktopMessageResponse destination{reply, userData};
    // The channel and message are copied into the closure, because delivery runs later.
    post_([this, to = otherSide(from), channel, message = std::move(message), destination] {
        deliver(to, channel, message, destination);
    });
}

void MessageRouter::respond(DesktopMessageResponseHandle response, std::string answer) {
    const auto open = open_.find(response);
    if (open == open_.end()) {
        // Answering twice, or with a foreign handle, would hand a reply to the wrong caller.
        std::fprintf(stderr, "desktop_engine: answer to a message that is not waiting for one\n");
        // Aborts rather than throws, since this runs inside callbacks that the C side calls.
        std::abort();
    }
    const DesktopMessageResponse destination = *open->second;
    open_.erase(open);
    // The record is closed even when the sender wanted no answer.
    if (destination.reply) {
        post_([destination, answer = std::move(answer)] {
            MessageRouter::answer(destination, answer);
        });
    }
}

void MessageRouter::deliver(Side to, const std::string& channel, const std::string& message,
                            DesktopMessageResponse destination) {
    const auto receiver = receivers_[index(to)].find(channel);
    if (receiver == receivers_[index(to)].end()) {
        // This answer goes directly, with no entry in open_.
        answer(destination, std::string());
        return;
    }
    // The heap object gives the handle an address that stays valid while other records are added
    // or removed.
    auto response = std::make_unique<DesktopMessageResponse>(destination);
    const DesktopMessageResponseHandle handle = response.get();
    open_.emplace(handle, std::move(response));
    // The receiver is copied before the call, so a callback that changes receivers_ cannot
    // invalidate it.
    const Receiver target = receiver->second;
    target.callback(messenger(to), channel.c_str(), bytesOf(message), message.size(), handle,
                    target.userData);
}

void MessageRouter::answer(DesktopMessageResponse destination, const std::string& bytes) {
    if (destination.reply) {
        // An empty answer reaches the reply as a null pointer with size 0.
        destination.reply(bytes.empty() ? nullptr : bytesOf(bytes), bytes.size(),
                          destination.userData);
    }
}

}  // namespace desktop::common
