/*
 * Bridges a coroutine to the messenger. await_suspend stores the handle and sends with this object
 * as the reply's data. onReply copies the answer and resumes the coroutine.
 */
#include "reply_awaiter.h"

#include <utility>

namespace desktop {

ReplyAwaiter::ReplyAwaiter(DesktopMessengerRef messenger, QByteArray channel, QByteArray message)
    : messenger_(messenger), channel_(std::move(channel)), message_(std::move(message)) {}

void ReplyAwaiter::await_suspend(std::coroutine_handle<> awaiting) {
    // Stored before the send, so the handle is in place by the time onReply runs.
    awaiting_ = awaiting;
    DesktopMessengerSendWithReply(
        messenger_, channel_.constData(), reinterpret_cast<const uint8_t*>(message_.constData()),
        static_cast<size_t>(message_.size()), &ReplyAwaiter::onReply, this);
}

void ReplyAwaiter::onReply(const uint8_t* reply, size_t size, void* userData) {
    auto* self = static_cast<ReplyAwaiter*>(userData);
    // A null reply with size zero gives an empty QByteArray, which await_resume hands back as the
    // empty answer.
    self->reply_ = QByteArray(reinterpret_cast<const char*>(reply), static_cast<qsizetype>(size));
    self->awaiting_.resume();
}

}  // namespace desktop
