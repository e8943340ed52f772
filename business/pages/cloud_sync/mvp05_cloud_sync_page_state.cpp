#include "pages/cloud_sync/mvp05_cloud_sync_page_state.h"

#include "records/app_boxes.h"

namespace tavrel {

Mvp05CloudSyncPageState::Mvp05CloudSyncPageState(QObject* parent)
    : QObject(parent), recordCount_(static_cast<qint64>(adviceLogsBox()->length())) {}

}  // namespace tavrel
