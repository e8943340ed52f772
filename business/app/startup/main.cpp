/*
 * Runs the app's start-up as one coroutine, awaiting each step in turn, then starts the root view.
 */
#include "app/startup/main.h"

#include "app/shell/tavrel_app.h"
#include "app/startup/init_cloud_backend.h"
#include "app/startup/open_box_safe.h"
#include "app/startup/window_manager.h"
#include "records/app_boxes.h"

#include "arvex/arvex.h"
#include "arvex/arvex_toolkit.h"
#include "desktop/toolkit.h"

namespace tavrel {

QCoro::Task<> main() {
    desktop::ensureInitialized();
    co_await windowManager().invokeMethod(QStringLiteral("ensureInitialized"));
    co_await setWindowTitle();
    co_await initCloudBackend();
    co_await arvex::initForToolkit(arvex::Arvex());
    // Both boxes are open before the root view runs, since pages read them on creation.
    co_await openBoxSafe(prefsBoxName);
    co_await openBoxSafe(adviceLogsBoxName);
    runTavrelApp();
}

}  // namespace tavrel
