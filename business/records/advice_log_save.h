#pragma once

#include "rules/advice_input.h"
#include "rules/coach_tone.h"

#include <qcoro/qcorotask.h>

#include <cstdint>

namespace tavrel {

// The home page's save of a result at `ts` (milliseconds since the epoch): the advice log of
// `amounts` in `tone` under its key in box "adviceLogs", then, once that is in the box file, the
// settings entry "app" of box "prefs" as a save leaves it. Both boxes are looked up, and the log
// made and its write started, before the first wait, so the log holds what was given at the
// call. Completes once the entry is in its file. Errors end the save where they happen: a box
// that is not open fails it with the engine's error before anything is written, and a failed
// log write (which the box rolls back) or the log's compaction leaves the entry unwritten.
QCoro::Task<> saveAdviceLog(std::int64_t ts, CoachTone tone, AdviceInput amounts);

}  // namespace tavrel
