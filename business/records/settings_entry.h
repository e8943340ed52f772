#pragma once

#include "records/score_targets.h"

#include "arvex/value.h"

#include <QString>

#include <cstdint>

namespace tavrel {

// The key of the settings entry in box "prefs".
inline const QString settingsEntryKey = QStringLiteral("app");

// The settings entry as a save of the home page leaves it, made from what the entry holds
// (`stored`, null when there is none) and the save's time stamp `ts`. A stored map keeps every
// key, the stored PIN record and targets included, so that a save never wipes what the settings
// page stored; only missing keys get their defaults. Any other stored value is replaced.
arvex::MapRef settingsEntryAfterSave(const arvex::Value& stored, std::int64_t ts);

// The settings entry with the PIN record `pinRecord` under "pin", the stored keys kept in place.
// Throws TypeError when `stored` is neither null nor a map with text keys.
arvex::MapRef settingsEntryWithPin(const arvex::Value& stored, const QString& pinRecord);

// The settings entry with `targets` under "scoreTargets", a new map {"gm", "op"} that replaces
// the stored one whole. Throws as settingsEntryWithPin does.
arvex::MapRef settingsEntryWithTargets(const arvex::Value& stored, ScoreTargets targets);

}  // namespace tavrel
