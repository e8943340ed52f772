/*
 * Builds its message from method and channel, for example "No implementation found for method
 * setTitle on channel window_manager".
 */
#include "desktop/missing_plugin_error.h"

namespace desktop {

MissingPluginError::MissingPluginError(const QString& channel, const QString& method)
    : std::runtime_error(QStringLiteral("No implementation found for method %1 on channel %2")
                             .arg(method, channel)
                             .toStdString()) {}

}  // namespace desktop
