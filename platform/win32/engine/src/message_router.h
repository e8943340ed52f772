#pragma once

#include "desktop_engine.h"
#include "task_queue.h"

#include <map>
#include <memory>
#include <string>

namespace desktop::win32 {

class MessageRouter;

enum class Side { plugins, application };

}  // namespace desktop::win32

// One side's endpoint of the router.
struct DesktopMessenger {
    desktop::win32::MessageRouter& router;
    desktop::win32::Side side;
};

// A delivered message that waits for its answer, and where the answer goes (nowhere when the
// sender wanted none).
struct DesktopMessageResponse {
    DesktopBinaryReply reply;
    void* userData;
};

namespace desktop::win32 {

// Carries messages between the plug-ins' side and the application's side. Every delivery and
// every answer goes through the engine's task queue, so no callback runs inside a send;
// whatever is still queued or unanswered when the router goes is dropped with it.
// REQUIRES: the task queue outlives the router.
class MessageRouter {
  public:
    explicit MessageRouter(TaskQueue& tasks);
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

    TaskQueue& tasks_;
    DesktopMessenger messengers_[2];
    std::map<std::string, Receiver> receivers_[2];
    std::map<DesktopMessageResponseHandle, std::unique_ptr<DesktopMessageResponse>> open_;
};

}  // namespace desktop::win32
