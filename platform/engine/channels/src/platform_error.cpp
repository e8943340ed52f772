/*
 * The base is initialised before the members, so what() reads "PlatformError(code, message)"
 * before both strings are moved.
 */
#include "desktop/platform_error.h"

#include <utility>

namespace desktop {

PlatformError::PlatformError(QString code, QString message, QCborValue details)
    : std::runtime_error(QStringLiteral("PlatformError(%1, %2)").arg(code, message).toStdString()),
      code_(std::move(code)),
      message_(std::move(message)),
      details_(std::move(details)) {}

}  // namespace desktop
