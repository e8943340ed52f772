#pragma once

// The storage engine's start-up for an application on the UI toolkit: its box directory is the
// sub-folder "arvex" of the user's Documents folder.

#include "arvex/arvex.h"

#include <QChar>
#include <QDir>
#include <QString>

#include <qcoro/qcorotask.h>

namespace arvex {

// Initialises the toolkit binding, looks up the Documents folder and calls `init` of `engine`
// with its sub-folder "arvex". Fails with the binding's error when no UI engine runs and with
// the lookup's own error when the platform names no Documents folder; `init` is then not
// called. REQUIRES: `engine` outlives the task.
QCoro::Task<> initForToolkit(ArvexImpl& engine);

// `folder` and `name` with one `separator` between them; none is added when `folder` already
// ends in a separator ("/" counts as one on every platform, as Qt's paths use it).
QString joinPath(const QString& folder, const QString& name, QChar separator = QDir::separator());

}  // namespace arvex
