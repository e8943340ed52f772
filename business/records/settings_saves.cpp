/*
 * Runs the settings page's two saves, each reading the settings entry from box "prefs" and putting
 * back a copy with one key changed.
 */
#include "records/settings_saves.h"

#include "records/app_boxes.h"
#include "records/settings_entry.h"

#include "arvex/box.h"

#include <memory>

namespace tavrel {

QCoro::Task<> savePinRecord(QString pinRecord) {
    const std::shared_ptr<arvex::Box> prefs = prefsBox();
    // The get and the copy both run before the co_await, so a TypeError from the copy leaves the
    // box unwritten.
    co_await prefs->put(settingsEntryKey,
                        settingsEntryWithPin(prefs->get(settingsEntryKey), pinRecord));
}

QCoro::Task<> saveScoreTargets(ScoreTargets targets) {
    const std::shared_ptr<arvex::Box> prefs = prefsBox();
    co_await prefs->put(settingsEntryKey,
                        settingsEntryWithTargets(prefs->get(settingsEntryKey), targets));
}

}  // namespace tavrel
