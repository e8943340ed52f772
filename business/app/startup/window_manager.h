#pragma once

#include "desktop/method_channel.h"

#include <qcoro/qcorotask.h>

namespace tavrel {

// The channel of the window-manager plug-in.
const desktop::MethodChannel& windowManager();

// Sets the window's title to the app's title "Tavrel" through the window manager.
QCoro::Task<> setWindowTitle();

}  // namespace tavrel
