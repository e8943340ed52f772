/*
 * Builds the cloud-sync page's state, reading the advice-log count once at construction.
 */
#include "pages/cloud_sync/mvp05_cloud_sync_page_state.h"

#include "records/advice_log_count.h"

namespace tavrel {

Mvp05CloudSyncPageState::Mvp05CloudSyncPageState(QObject* parent)
    : QObject(parent), recordCount_(static_cast<qint64>(adviceLogCount())) {}

}  // namespace tavrel
