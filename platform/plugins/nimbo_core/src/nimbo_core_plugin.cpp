/*
 * Keeps a process-wide list of app records and serves it on the channel "nimbo/core" through
 * MethodDispatcher. initializeCore returns the list. initializeApp checks its arguments, removes
 * any record of the same name and appends the new one at the end.
 */
#include "nimbo_core_plugin.h"

#include "desktop/method_dispatcher.h"
#include "desktop/platform_error.h"

#include <QCborArray>
#include <QCborMap>

namespace {

// Like the SDK's own registry, the apps belong to the process, not to one engine.
QCborArray& heldApps() {
    // A function-local static, created on first use and kept for the rest of the process.
    static QCborArray apps;
    return apps;
}

QCborValue initializeCore(const QCborValue&) {
    return heldApps();
}

QCborValue initializeApp(const QCborValue& arguments) {
    const QCborMap request = arguments.toMap();
    const QCborValue name = request.value(QStringLiteral("name"));
    const QCborValue options = request.value(QStringLiteral("options"));
    // A missing key reads as undefined, so it fails these tests just as a wrong type does.
    if (!name.isString() || !options.isMap()) {
        throw desktop::PlatformError(
            QStringLiteral("invalid-arguments"),
            QStringLiteral("initializeApp needs the text \"name\" and the map \"options\"."));
    }
    const QCborMap app{{QStringLiteral("name"), name},
                       {QStringLiteral("options"), options},
                       {QStringLiteral("pluginConstants"), QCborMap()}};
    QCborArray& apps = heldApps();
    // Only the first record with the same name is removed, since the loop stops there. For
    // example, with A then B held, initializing A again leaves B then A.
    for (qsizetype index = 0; index < apps.size(); ++index) {
        if (apps.at(index).toMap().value(QStringLiteral("name")) == name) {
            apps.removeAt(index);
            break;
        }
    }
    apps.append(app);
    // The answer is the record as held, with an empty pluginConstants map.
    return app;
}

}  // namespace

void NimboCorePluginRegisterWithRegistrar(DesktopPluginRegistrarRef registrar) {
    desktop::MethodDispatcher::install(registrar, "nimbo/core",
                                       {{QStringLiteral("initializeCore"), &initializeCore},
                                        {QStringLiteral("initializeApp"), &initializeApp}});
}
