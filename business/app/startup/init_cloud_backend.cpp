/*
 * Hands start-up initialisation of the cloud backend to the core client's default app.
 */
#include "app/startup/init_cloud_backend.h"

#include "app/cloud/nimbo_core_client.h"
#include "app/cloud/nimbo_options.h"

namespace tavrel {

QCoro::Task<NimboApp> initCloudBackend() {
    return NimboCoreClient::instance().initializeDefaultApp(cloudOptions());
}

}  // namespace tavrel
