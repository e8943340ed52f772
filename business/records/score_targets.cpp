#include "records/score_targets.h"

#include "records/app_boxes.h"
#include "records/settings_entry.h"
#include "records/stored_number.h"
#include "records/type_error.h"

#include "arvex/box.h"
#include "arvex/value.h"

#include <memory>

namespace tavrel {

ScoreTargets storedScoreTargets() {
    const std::shared_ptr<arvex::Box> prefs = prefsBox();
    // The settings entry's targets come first, since the settings page stores them there; a
    // top-level map of targets is only read when the entry holds none.
    arvex::Value targets;
    const arvex::Value settings = prefs->get(settingsEntryKey);
    if (settings.holds<arvex::MapRef>()) {
        if (const arvex::Value* stored = settings.asMap()->find("scoreTargets")) {
            targets = *stored;
        }
    }
    if (targets.isNull()) {
        targets = prefs->get("scoreTargets");
    }
    if (targets.isNull()) {
        return defaultScoreTargets;
    }
    if (!targets.holds<arvex::MapRef>()) {
        throw TypeError("The score targets are not a map: " + targets.toString().toStdString());
    }
    const arvex::Map& map = *targets.asMap();
    return ScoreTargets{
        storedNumberOr(map.find("gm"), defaultScoreTargets.gm, "The gross-margin target"),
        storedNumberOr(map.find("op"), defaultScoreTargets.op, "The operating-margin target")};
}

}  // namespace tavrel
