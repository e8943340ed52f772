/*
 * Reads the number of records in the "adviceLogs" box once, when the page state is built.
 */
#include "app/cloud_sync/mvp05_cloud_sync_page_state.h"

#include "arvex/arvex.h"

namespace tavrel {

Mvp05CloudSyncPageState::Mvp05CloudSyncPageState(QObject* parent)
    : QObject(parent),
      recordCount_(
          static_cast<qint64>(arvex::Arvex().box(QStringLiteral("adviceLogs"))->length())) {}

}  // namespace tavrel
