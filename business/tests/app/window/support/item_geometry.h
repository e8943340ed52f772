#pragma once

#include "app_runner.h"

#include <QRectF>
#include <QString>

namespace tavrel::testing {

// The place of the item `name` in the window, read through the runner's report hook; an empty
// rectangle when the runner never answers.
QRectF geometryOf(AppRunner& runner, const QString& name);

}  // namespace tavrel::testing
