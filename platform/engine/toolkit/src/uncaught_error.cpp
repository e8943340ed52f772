#include "desktop/uncaught_error.h"

#include "desktop/running_engine.h"
#include "uncaught_error_text.h"

#include <cstdio>

namespace desktop {

void reportUncaughtError(std::exception_ptr error) {
    std::fprintf(stderr, "%s\n", common::uncaughtErrorText(error).c_str());
    std::fflush(stderr);
    if (RunningEngine* engine = RunningEngine::current()) {
        engine->endRunIfStartFailed();
    }
}

}  // namespace desktop
