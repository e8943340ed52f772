/*
 * Brings up the cloud backend's default app over the "nimbo/core" method channel and keeps the
 * apps that the native side reports, by name. On its first successful run, initializeDefaultApp
 * asks initializeCore for the apps that already exist and registers each one. It then calls
 * initializeApp only when "[DEFAULT]" is still missing. Last, it compares the default app's API
 * key and storage bucket with the requested options. The registry and the core flag live in the
 * single process-wide instance, so later calls reuse what earlier calls found.
 */
#include "app/cloud/nimbo_core_client.h"

#include "app/cloud/nimbo_error.h"

#include "desktop/platform_error.h"

#include <QCborArray>

#include <utility>

namespace tavrel {
namespace {

QString defaultAppName() {
    return QStringLiteral("[DEFAULT]");
}

QCborValue initializeAppArguments(const NimboOptions& options) {
    return QCborMap{{QStringLiteral("name"), defaultAppName()},
                    {QStringLiteral("options"), options.toCbor()}};
}

NimboError duplicateApp(const QString& name) {
    return NimboError(QStringLiteral("core"), QStringLiteral("duplicate-app"),
                      QStringLiteral("A Nimbo App named \"%1\" already exists").arg(name));
}

// Texts compare exactly; a missing option differs from every text.
void checkMatches(const NimboApp& app, const NimboOptions& options) {
    if (app.options.value(QStringLiteral("apiKey")) != QCborValue(options.apiKey)) {
        throw duplicateApp(app.name);
    }
    if (app.options.value(QStringLiteral("storageBucket")) != QCborValue(options.storageBucket)) {
        throw duplicateApp(app.name);
    }
}

}  // namespace

NimboCoreClient& NimboCoreClient::instance() {
    static NimboCoreClient client;
    return client;
}

QCoro::Task<NimboApp> NimboCoreClient::initializeDefaultApp(NimboOptions options) {
    if (!coreInitialized_) {
        const QCborValue apps = co_await channel_.invokeMethod(QStringLiteral("initializeCore"));
        if (!apps.isArray()) {
            throw desktop::PlatformError(
                QStringLiteral("malformed-answer"),
                QStringLiteral("The cloud backend's core answered initializeCore with no list."));
        }
        for (const QCborValue& app : apps.toArray()) {
            registerApp(NimboApp::fromCbor(app));
        }
        // The flag is set only after every app has parsed and been registered. If the call or a
        // parse throws, the next call asks initializeCore again.
        coreInitialized_ = true;
    }
    std::optional<NimboApp> app = registeredApp(defaultAppName());
    if (!app) {
        const QCborValue arguments = initializeAppArguments(options);
        const QCborValue answer =
            co_await channel_.invokeMethod(QStringLiteral("initializeApp"), arguments);
        registerApp(NimboApp::fromCbor(answer));
        app = registeredApp(defaultAppName());
    }
    if (app) {
        checkMatches(*app, options);
    }
    co_return app.value();
}

void NimboCoreClient::registerApp(NimboApp app) {
    QString name = app.name;
    // The name is copied before the app is moved from, so the key does not depend on how the moved
    // app is read. Registering the same name again replaces the earlier app.
    apps_.insert_or_assign(std::move(name), std::move(app));
}

std::optional<NimboApp> NimboCoreClient::registeredApp(const QString& name) const {
    const auto app = apps_.find(name);
    // The app is returned as a copy, so a change by a caller does not reach the registry.
    return app != apps_.end() ? std::optional(app->second) : std::nullopt;
}

}  // namespace tavrel
