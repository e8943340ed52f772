/*
 * The base initializer builds what() as "[plugin/code] message". It runs before the members move
 * the three texts away.
 */
#include "app/cloud/nimbo_error.h"

#include <utility>

namespace tavrel {

NimboError::NimboError(QString plugin, QString code, QString message)
    : std::runtime_error(QStringLiteral("[%1/%2] %3").arg(plugin, code, message).toStdString()),
      plugin_(std::move(plugin)),
      code_(std::move(code)),
      message_(std::move(message)) {}

}  // namespace tavrel
