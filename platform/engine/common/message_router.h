#pragma once

#include "desktop_engine.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace desktop::common {

class MessageRouter;

enum class Side { plugins, application };

}  // namespace desktop::common

// One side's endpoint of the router.
struct DesktopMessenger {
    desktop::common::MessageRouter& router;
    desktop::common::Side side;
};

// A delivered message that waits for its answer, and where the answer goes (nowhere when the
// sender wanted none).
struct DesktopMessageResponse {
    DesktopBinaryReply reply;
    void* userData;
};

namespace desktop::common {

// Carries messages between the plug-ins' side and the application's side. Every delivery and
// every answer goes through the engine's event loop (the post function), so no callback runs
// inside a send; whatever is still queued or unanswered when the router goes is dropped with it.
// REQUIRES: what the post function still holds is dropped no later than the router.
class MessageRouter {
  public:
    // Runs a closure later, from the engine's event loop, in the order of posting.
    using Post = std::function<void(std::function<void()>)>;

    explicit MessageRouter(Post post);
    MessageRouter(const MessageRouter&) = delete;
    MessageRouter& operator=(const MessageRouter&) = delete;

    DesktopMessengerRef messenger(Side side) { return &messengers_[index(side)]; }

    // A null callback stops listening on the channel.
    void setCallback(Side side, const std::string& channel, DesktopMessageCallback callback,
                     void* userData);
    // A null reply means that the sender wants no answer.
    void send(Side from, const std::string& channel, std::string message, DesktopBinaryReply reply,
              void* userData);
    // REQUIRES: response is open; it is closed here.
    void respond(DesktopMessageResponseHandle response, std::string answer);

  private:
    struct Receiver {
        DesktopMessageCallback callback;
        void* userData;
    };

    static std::size_t index(Side side) { return side == Side::plugins ? 0 : 1; }

    void deliver(Side to, const std::string& channel, const std::string& message,
                 DesktopMessageResponse destination);
    static void answer(DesktopMessageResponse destination, const std::string& bytes);

    Post post_;
    DesktopMessenger messengers_[2];
    std::map<std::string, Receiver> receivers_[2];
    std::map<DesktopMessageResponseHandle, std::unique_ptr<DesktopMessageResponse>> open_;
};

}  // namespace desktop::common
