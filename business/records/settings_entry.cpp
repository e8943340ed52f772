/*
 * Builds the settings entry that box "prefs" keeps, each builder starting from a copy of the
 * stored value so that the box's index is left unchanged. The home page's save fills in only the
 * keys that are missing and then stamps "updatedAt". The settings page's two builders copy through
 * copyTextKeyedMap, which checks the stored value first, and then replace one key.
 */
#include "records/settings_entry.h"

#include "records/text_keyed_map.h"

#include <memory>
#include <string>

namespace tavrel {
namespace {

// Starts every TypeError message about the entry.
const char* const settingsEntryName = "The settings entry";

}  // namespace

arvex::MapRef settingsEntryAfterSave(const arvex::Value& stored, std::int64_t ts) {
    // A copy, since the box's index still holds the stored map.
    auto entry = stored.holds<arvex::MapRef>() ? std::make_shared<arvex::Map>(*stored.asMap())
                                               : arvex::Map::make();
    // Each pair is a key and its default. The default targets carry "fx" of 0 besides "gm" and
    // "op".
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
    // Set after the defaults, so the stamp replaces whatever was stored under "updatedAt".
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

}  // namespace tavrel
