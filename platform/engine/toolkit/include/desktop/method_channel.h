#pragma once

#include "desktop/missing_plugin_error.h"
#include "desktop/platform_error.h"

#include <QCborValue>
#include <QString>

#include <qcoro/qcorotask.h>

namespace desktop {

// A named channel to a plug-in, on which the application calls methods.
class MethodChannel {
  public:
    explicit MethodChannel(QString name);

    const QString& name() const { return name_; }

    // Calls `method` with `arguments` and gives the plug-in's result. The answer always
    // arrives from the event loop, after this call has returned. Fails with the plug-in's
    // PlatformError, with MissingPluginError when no plug-in handles the call, and with the
    // error of ensureInitialized when no engine runs. A call whose engine goes before the
    // answer comes never completes.
    QCoro::Task<QCborValue> invokeMethod(QString method, QCborValue arguments = {}) const;

  private:
    QString name_;
};

}  // namespace desktop
