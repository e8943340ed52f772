#pragma once

#include "desktop/running_engine.h"

class QQuickView;

namespace desktop {

// The engine that runs this application. Throws std::runtime_error when there is none.
RunningEngine& runningEngine();
// Its view. Throws std::runtime_error also while the engine has none (a host makes the view
// before the entry routine runs).
QQuickView& runningView();

}  // namespace desktop
