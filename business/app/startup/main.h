#pragma once

#include <qcoro/qcorotask.h>

namespace tavrel {

// The app's start-up, each step awaited before the next: the toolkit binding, the window
// manager and the window's title, the cloud backend, the storage engine in the Documents
// folder and its boxes "prefs" and "adviceLogs"; then it starts the root view and completes.
// No step is guarded: the first error ends it, and nothing after that step runs.
QCoro::Task<> main();

}  // namespace tavrel
