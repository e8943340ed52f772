#include "app/startup/window_manager.h"

#include <QCborMap>

namespace tavrel {

const desktop::MethodChannel& windowManager() {
    static const desktop::MethodChannel channel(QStringLiteral("window_manager"));
    return channel;
}

QCoro::Task<> setWindowTitle() {
    // Built before the co_await: GCC 12 destroys a braced temporary inside one twice.
    const QCborValue arguments = QCborMap{{QStringLiteral("title"), QStringLiteral("Tavrel")}};
    co_await windowManager().invokeMethod(QStringLiteral("setTitle"), arguments);
}

}  // namespace tavrel
