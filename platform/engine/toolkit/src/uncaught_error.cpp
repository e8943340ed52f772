#include "desktop/uncaught_error.h"

#include "desktop/running_engine.h"
#include "uncaught_error_text.h"

#include <QLoggingCategory>

namespace desktop {
namespace {

Q_LOGGING_CATEGORY(uncaughtErrors, "desktop.uncaught")

}  // namespace

void reportUncaughtError(std::exception_ptr error) {
    qCCritical(uncaughtErrors, "%s", common::uncaughtErrorText(error).c_str());
    if (RunningEngine* engine = RunningEngine::current()) {
        engine->endRunIfStartFailed();
    }
}

}  // namespace desktop
