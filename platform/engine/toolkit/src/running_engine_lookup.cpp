/*
 * Turns the nullable current engine and its view into references, throwing std::runtime_error with
 * a message that names which one is missing.
 */
#include "running_engine_lookup.h"

#include <stdexcept>

namespace desktop {

RunningEngine& runningEngine() {
    RunningEngine* engine = RunningEngine::current();
    if (!engine) {
        throw std::runtime_error("No UI engine runs in this process.");
    }
    return *engine;
}

QQuickView& runningView() {
    QQuickView* view = runningEngine().view();
    if (!view) {
        throw std::runtime_error("The UI engine has no view yet.");
    }
    return *view;
}

}  // namespace desktop
