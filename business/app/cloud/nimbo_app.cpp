/*
 * Builds a NimboApp from a CBOR answer. The answer must be a map holding a string name and an
 * options map, plus pluginConstants if present, which must also be a map. Any other shape throws a
 * malformed-answer platform error that shows the answer in diagnostic notation.
 */
#include "app/cloud/nimbo_app.h"

#include "desktop/platform_error.h"

namespace tavrel {

NimboApp NimboApp::fromCbor(const QCborValue& value) {
    // toMap on a value that is not a map gives an empty map, so these lookups are harmless before
    // the shape is checked.
    const QCborMap app = value.toMap();
    const QCborValue name = app.value(QStringLiteral("name"));
    const QCborValue options = app.value(QStringLiteral("options"));
    const QCborValue constants = app.value(QStringLiteral("pluginConstants"));
    if (!value.isMap() || !name.isString() || !options.isMap() ||
        !(constants.isMap() || constants.isUndefined())) {
        throw desktop::PlatformError(
            QStringLiteral("malformed-answer"),
            QStringLiteral("The cloud backend's core answered with no app: %1")
                .arg(value.toDiagnosticNotation()));
    }
    return NimboApp{name.toString(), options.toMap(), constants.toMap()};
}

}  // namespace tavrel
