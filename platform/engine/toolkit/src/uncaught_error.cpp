#include "desktop/uncaught_error.h"

#include "desktop/running_engine.h"
#include "uncaught_error_text.h"

#include <QtGlobal>

namespace desktop {

void reportUncaughtError(std::exception_ptr error) {
    // Qt's default category: its default message pattern puts no category name before the text.
    qCritical("%s", common::uncaughtErrorText(error).c_str());
    if (RunningEngine* engine = RunningEngine::current()) {
        engine->endRunIfStartFailed();
    }
}

}  // namespace desktop
