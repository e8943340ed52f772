#pragma once

#include "app/cloud/nimbo_app.h"
#include "app/cloud/nimbo_options.h"

#include "desktop/method_channel.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <map>
#include <optional>

namespace tavrel {

// The application's side of the cloud backend's core plug-in: whether the core has been
// initialised, and the apps that the native side holds, by name. Runs on the event loop.
class NimboCoreClient {
  public:
    // The client of this process; its state lasts as long as the process.
    static NimboCoreClient& instance();

    // Initialises the core once per client, registering the apps that the native side already
    // holds, then initialises the default app "[DEFAULT]" with `options` unless it is
    // registered. The default app must have the API key and then the storage bucket of
    // `options`, else this fails with the NimboError "core"/"duplicate-app". Fails with the
    // channel's errors (PlatformError, MissingPluginError) as they come, and with
    // std::bad_optional_access when no default app is registered even then.
    // REQUIRES: the client outlives the task.
    QCoro::Task<NimboApp> initializeDefaultApp(NimboOptions options);

  private:
    void registerApp(NimboApp app);
    std::optional<NimboApp> registeredApp(const QString& name) const;

    desktop::MethodChannel channel_{QStringLiteral("nimbo/core")};
    bool coreInitialized_ = false;
    std::map<QString, NimboApp> apps_;
};

}  // namespace tavrel
