#pragma once

#include "desktop_engine.h"

#include <QByteArray>

#include <coroutine>
#include <utility>

namespace desktop {

// Sends one message with a reply wanted and suspends the awaiting coroutine until the answer
// comes; the engine always answers from the event loop, never inside the send.
class ReplyAwaiter {
  public:
    ReplyAwaiter(DesktopMessengerRef messenger, QByteArray channel, QByteArray message);

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting);
    // The answer; empty when nothing handled the message.
    QByteArray await_resume() { return std::move(reply_); }

  private:
    static void onReply(const uint8_t* reply, size_t size, void* userData);

    DesktopMessengerRef messenger_;
    QByteArray channel_;
    QByteArray message_;
    QByteArray reply_;
    std::coroutine_handle<> awaiting_;
};

}  // namespace desktop
