// The application library's entry routine, which the UI engine calls once on its event loop.

#include "app/plugins/application_plugins.h"
#include "app/startup/main.h"
#include "pages/common/unawaited.h"

#include "desktop_engine.h"

// The arguments that the host passes are not used. Nobody waits for start-up: its error goes to
// the toolkit's handler of uncaught errors.
extern "C" DESKTOP_EXPORT void tavrel_app_main(int, const char**) {
    tavrel::registerApplicationPlugins();
    tavrel::runUnawaited(tavrel::main());
}
