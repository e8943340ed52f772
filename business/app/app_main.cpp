// The application library's entry routine, which the UI engine calls once on its event loop.

#include "app/plugins/application_plugins.h"
#include "app/startup/main.h"

#include "desktop/uncaught_error.h"
#include "desktop_engine.h"

#include <exception>

namespace {

// Nobody waits for start-up: its error goes to the toolkit's handler of uncaught errors, which a
// task left to run on its own would drop.
QCoro::Task<> runMain() {
    try {
        co_await tavrel::main();
    } catch (...) {
        desktop::reportUncaughtError(std::current_exception());
    }
}

}  // namespace

// The arguments that the host passes are not used.
extern "C" DESKTOP_EXPORT void tavrel_app_main(int, const char**) {
    tavrel::registerApplicationPlugins();
    runMain();
}
