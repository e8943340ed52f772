/*
 * Installs fake handlers for two method channels on a test engine's registrars. Each handler first
 * records its call as one line in `calls`, then answers from the public fields that the test set.
 * "initializeCore" throws `coreFailure` when set, else returns `coreApps`. "initializeApp" returns
 * `appAnswer` when set, else an app that nimboApp builds from the request's name and options. The
 * fields are read at each call, so a test may change them after construction.
 */
#include "fake_plugins.h"

#include "desktop/method_dispatcher.h"

#include <QCborMap>

namespace tavrel::testing {

FakePlugins::FakePlugins(const desktop::testing::TestEngine& engine) {
    // Every handler captures `this`.
    desktop::MethodDispatcher::install(
        engine.registrar("WindowManagerPlugin"), "window_manager",
        {{QStringLiteral("ensureInitialized"),
          [this](const QCborValue& arguments) {
              record("window_manager", "ensureInitialized", arguments);
              return QCborValue(nullptr);
          }},
         {QStringLiteral("setTitle"), [this](const QCborValue& arguments) {
              record("window_manager", "setTitle", arguments);
              return QCborValue(nullptr);
          }}});
    desktop::MethodDispatcher::install(
        engine.registrar("NimboCorePlugin"), "nimbo/core",
        {{QStringLiteral("initializeCore"),
          [this](const QCborValue& arguments) {
              record("nimbo/core", "initializeCore", arguments);
              if (coreFailure) {
                  // Throws a copy. `coreFailure` stays set, so later calls fail too.
                  throw *coreFailure;
              }
              return coreApps;
          }},
         {QStringLiteral("initializeApp"), [this](const QCborValue& arguments) {
              record("nimbo/core", "initializeApp", arguments);
              const QCborMap request = arguments.toMap();
              // The fallback app is built even when `appAnswer` is set.
              return appAnswer.value_or(nimboApp(request.value(QStringLiteral("name")).toString(),
                                                 request.value(QStringLiteral("options")).toMap()));
          }}});
}

void FakePlugins::record(const char* channel, const char* method, const QCborValue& arguments) {
    // Undefined arguments print as `undefined`, and a map prints as {"title": "Tavrel"}.
    calls.push_back(std::string(channel) + ' ' + method + ' ' +
                    arguments.toDiagnosticNotation().toStdString());
}

QCborValue nimboApp(const QString& name, const QCborMap& options) {
    return QCborMap{{QStringLiteral("name"), name},
                    {QStringLiteral("options"), options},
                    {QStringLiteral("pluginConstants"), QCborMap()}};
}

}  // namespace tavrel::testing
