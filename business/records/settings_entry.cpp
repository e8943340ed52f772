#include "records/settings_entry.h"

#include "records/stored_number.h"
#include "records/text_keyed_map.h"
#include "records/type_error.h"

#include <memory>
#include <string>

namespace tavrel {
namespace {

const char* const settingsEntryName = "The settings entry";

}  // namespace

arvex::MapRef settingsEntryAfterSave(const arvex::Value& stored, std::int64_t ts) {
    // A copy, since the box's index still holds the stored map.
    auto entry = stored.holds<arvex::MapRef>() ? std::make_shared<arvex::Map>(*stored.asMap())
                                               : arvex::Map::make();
    const arvex::Value defaults[][2] = {
        {"pin", nullptr},
        {"isAdmin", false},
        {"scoreTargets",
         arvex::Map::make(
             {{"op", defaultScoreTargets.op}, {"gm", defaultScoreTargets.gm}, {"fx", 0}})},
    };
    for (const auto& [key, value] : defaults) {
        if (!entry->contains(key)) {
            entry->set(key, value);
        }
    }
    entry->set("updatedAt", ts);
    return entry;
}

arvex::MapRef settingsEntryWithPin(const arvex::Value& stored, const QString& pinRecord) {
    const arvex::MapRef entry = copyTextKeyedMap(stored, settingsEntryName);
    entry->set("pin", pinRecord);
    return entry;
}

arvex::MapRef settingsEntryWithTargets(const arvex::Value& stored, ScoreTargets targets) {
    const arvex::MapRef entry = copyTextKeyedMap(stored, settingsEntryName);
    // A new map replaces the stored targets whole, dropping the home page's "fx".
    entry->set("scoreTargets", arvex::Map::make({{"gm", targets.gm}, {"op", targets.op}}));
    return entry;
}

ScoreTargets storedScoreTargets(const arvex::Box& prefs) {
    // The settings entry's targets come first, since the settings page stores them there; a
    // top-level map of targets is only read when the entry holds none.
    arvex::Value targets;
    const arvex::Value settings = prefs.get(settingsEntryKey);
    if (settings.holds<arvex::MapRef>()) {
        if (const arvex::Value* stored = settings.asMap()->find("scoreTargets")) {
            targets = *stored;
        }
    }
    if (targets.isNull()) {
        targets = prefs.get("scoreTargets");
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
