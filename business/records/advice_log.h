#pragma once

#include "rules/advice_input.h"
#include "rules/coach_tone.h"

#include "arvex/value.h"

#include <QString>

#include <cstdint>

namespace tavrel {

// What every error about a stored log calls it.
inline constexpr char adviceLogName[] = "An advice log";

// The key of the log of a save at `ts` (milliseconds since the epoch) in `tone`: "<ts>_<tone>",
// so that saves of one moment in different tones are kept apart.
QString adviceLogKey(std::int64_t ts, CoachTone tone);

// The advice log of a save at `ts` of `amounts` in `tone`: the amounts, their figures, the
// score (the operating margin in percent) and the advice, under "ts", "tone", "sales", "cogs",
// "labor", "expense", "gp", "op", "gm", "om", "score", "advice" and "updatedAt", in this order.
arvex::MapRef makeAdviceLog(std::int64_t ts, CoachTone tone, const AdviceInput& amounts);

}  // namespace tavrel
