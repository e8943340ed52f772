#pragma once

#include <QCborMap>
#include <QCborValue>
#include <QString>

namespace tavrel {

// One app of the cloud backend as its core plug-in holds it: its name, its options and the
// plug-in constants that the native side reported for it.
struct NimboApp {
    QString name;
    QCborMap options;
    QCborMap pluginConstants;

    // The app of an answer of the core plug-in, {"name", "options", "pluginConstants"}.
    // Throws desktop::PlatformError "malformed-answer" when the value is no such app.
    static NimboApp fromCbor(const QCborValue& value);
};

}  // namespace tavrel
