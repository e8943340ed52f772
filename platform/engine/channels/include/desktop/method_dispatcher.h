#pragma once

#include "desktop_engine.h"

#include <QByteArray>
#include <QCborValue>
#include <QString>

#include <functional>
#include <map>

namespace desktop {

// Answers the method calls that arrive on one channel of a plug-in, each with the handler of
// its method. A handler gives the result, or throws PlatformError to answer with that error;
// a call of a method without a handler gets the empty answer (no plug-in handled it).
class MethodDispatcher {
  public:
    using Handler = std::function<QCborValue(const QCborValue& arguments)>;

    // Listens on `channel` for as long as the registrar's engine lives. REQUIRES: the
    // registrar has no destruction handler of its own (this one takes that place).
    static void install(DesktopPluginRegistrarRef registrar, const QByteArray& channel,
                        std::map<QString, Handler> handlers);

  private:
    explicit MethodDispatcher(std::map<QString, Handler> handlers);

    static void onMessage(DesktopMessengerRef messenger, const char* channel,
                          const uint8_t* message, size_t size,
                          DesktopMessageResponseHandle response, void* userData);
    static void destroy(void* userData);

    // The answer to one call; empty for a method without a handler.
    QByteArray answer(const QByteArray& message) const;

    std::map<QString, Handler> handlers_;
};

}  // namespace desktop
