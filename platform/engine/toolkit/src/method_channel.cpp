#include "desktop/method_channel.h"

#include "desktop/method_codec.h"
#include "reply_awaiter.h"
#include "running_engine_lookup.h"

#include <utility>

namespace desktop {

MethodChannel::MethodChannel(QString name) : name_(std::move(name)) {}

QCoro::Task<QCborValue> MethodChannel::invokeMethod(QString method, QCborValue arguments) const {
    // The call is built before the co_await: GCC 12 destroys a braced temporary inside a
    // co_await expression twice.
    const QString channel = name_;
    ReplyAwaiter send(runningEngine().messenger(), channel.toUtf8(),
                      encodeMethodCall(MethodCall{method, std::move(arguments)}));
    const QByteArray reply = co_await send;
    if (reply.isEmpty()) {
        throw MissingPluginError(channel, method);
    }
    QCborValue result = decodeReply(reply);
    co_return result;
}

}  // namespace desktop
