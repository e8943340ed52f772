#pragma once

#include "arvex/value.h"

#include <cstdint>

namespace tavrel {

// The settings entry "app" of box "prefs" as a save of the home page leaves it, made from what
// the entry holds (`stored`, null when there is none) and the save's time stamp `ts`.
arvex::MapRef settingsEntryAfterSave(const arvex::Value& stored, std::int64_t ts);

}  // namespace tavrel
