#pragma once

#include "records/score_targets.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace tavrel {

// The settings page's saves into the settings entry "app" of box "prefs". Each reads the stored
// entry, copies it with one key changed, and starts its write before it first waits, so that a
// save started meanwhile keeps its change; every other key stays where it was, and a key that
// was not there yet comes last. Each completes once the entry is in the box file. Throws the
// engine's error when the box is not open, TypeError before anything is written when the stored
// entry is neither null nor a map with text keys, and the write's error.

// Stores the PIN record `pinRecord` under "pin".
QCoro::Task<> savePinRecord(QString pinRecord);

// Stores `targets` under "scoreTargets" as a new map {"gm", "op"} that replaces the stored one.
QCoro::Task<> saveScoreTargets(ScoreTargets targets);

}  // namespace tavrel
