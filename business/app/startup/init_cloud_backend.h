#pragma once

#include "app/cloud/nimbo_app.h"

#include <qcoro/qcorotask.h>

namespace tavrel {

// Initialises the cloud backend's default app with the app's options record, through the
// process's core client (see NimboCoreClient::initializeDefaultApp), and gives that app.
QCoro::Task<NimboApp> initCloudBackend();

}  // namespace tavrel
