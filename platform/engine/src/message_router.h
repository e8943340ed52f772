#pragma once

#include "desktop_engine.h"

#include <QByteArray>
#include <QObject>

#include <map>
#include <memory>

namespace desktop::engine {

class MessageRouter;

enum class Side { plugins, application };

}  // namespace desktop::engine

// One side's endpoint of the router.
struct DesktopMessenger {
    desktop::engine::MessageRouter& router;
    desktop::engine::Side side;
};

// A delivered message that waits for its answer, and where the answer goes (nowhere when the
// sender wanted none).
struct DesktopMessageResponse {
    DesktopBinaryReply reply;
    void* userData;
};

namespace desktop::engine {

// Carries messages between the plug-ins' side and the application's side. Every delivery and
// every answer is queued on the event loop, so no callback runs inside a send; whatever is
// still queued or unanswered when the router goes is dropped with it.
class MessageRouter : public QObject {
  public:
    MessageRouter();
    ~MessageRouter() override;

    DesktopMessengerRef messenger(Side side) { return &messengers_[index(side)]; }

    // A null callback stops listening on the channel.
    void setCallback(Side side, const QByteArray& channel, DesktopMessageCallback callback,
                     void* userData);
    // A null reply means that the sender wants no answer.
    void send(Side from, const QByteArray& channel, const QByteArray& message,
              DesktopBinaryReply reply, void* userData);
    // REQUIRES: response is open; it is closed here.
    void respond(DesktopMessageResponseHandle response, const QByteArray& answer);

  private:
    struct Receiver {
        DesktopMessageCallback callback;
        void* userData;
    };

    static std::size_t index(Side side) { return side == Side::plugins ? 0 : 1; }

    void deliver(Side to, const QByteArray& channel, const QByteArray& message,
                 DesktopMessageResponse destination);
    void answer(DesktopMessageResponse destination, const QByteArray& bytes);

    DesktopMessenger messengers_[2];
    std::map<QByteArray, Receiver> receivers_[2];
    std::map<DesktopMessageResponseHandle, std::unique_ptr<DesktopMessageResponse>> open_;
};

}  // namespace desktop::engine
