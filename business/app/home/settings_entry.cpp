#include "app/home/settings_entry.h"

#include <memory>

namespace tavrel {

arvex::MapRef settingsEntryAfterSave(const arvex::Value& stored, std::int64_t ts) {
    // A save must not wipe what the settings page stored (the PIN record, the targets): the
    // stored entry is kept, as a copy since the box's index still holds the stored map, and
    // only the missing keys get their defaults.
    auto entry = stored.holds<arvex::MapRef>() ? std::make_shared<arvex::Map>(*stored.asMap())
                                               : arvex::Map::make();
    const arvex::Value defaults[][2] = {
        {"pin", nullptr},
        {"isAdmin", false},
        {"scoreTargets", arvex::Map::make({{"op", 0.1}, {"gm", 0.35}, {"fx", 0}})},
    };
    for (const auto& [key, value] : defaults) {
        if (!entry->contains(key)) {
            entry->set(key, value);
        }
    }
    entry->set("updatedAt", ts);
    return entry;
}

}  // namespace tavrel
