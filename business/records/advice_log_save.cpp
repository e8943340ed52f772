/*
 * Writes an advice log, then the settings entry as a save leaves it, in that order.
 */
#include "records/advice_log_save.h"

#include "records/advice_log.h"
#include "records/app_boxes.h"
#include "records/settings_entry.h"

#include "arvex/box.h"

#include <memory>

namespace tavrel {

QCoro::Task<> saveAdviceLog(std::int64_t ts, CoachTone tone, AdviceInput amounts) {
    const std::shared_ptr<arvex::Box> logs = adviceLogsBox();
    const std::shared_ptr<arvex::Box> prefs = prefsBox();
    co_await logs->put(adviceLogKey(ts, tone), makeAdviceLog(ts, tone, amounts));
    // The entry is read only after the log's write completes, so it reflects the box at that
    // point.
    co_await prefs->put(settingsEntryKey, settingsEntryAfterSave(prefs->get(settingsEntryKey), ts));
}

}  // namespace tavrel
