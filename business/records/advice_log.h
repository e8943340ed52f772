#pragma once

#include "records/text_keyed_map.h"
#include "rules/advice_input.h"
#include "rules/coach_tone.h"

#include "arvex/value.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace tavrel {

// The key of the log of a save at `ts` (milliseconds since the epoch) in `tone`: "<ts>_<tone>",
// so that saves of one moment in different tones are kept apart.
QString adviceLogKey(std::int64_t ts, CoachTone tone);

// The advice log of a save at `ts` of `amounts` in `tone`: the amounts, their figures, the
// score (the operating margin in percent) and the advice, under "ts", "tone", "sales", "cogs",
// "labor", "expense", "gp", "op", "gm", "om", "score", "advice" and "updatedAt", in this order.
arvex::MapRef makeAdviceLog(std::int64_t ts, CoachTone tone, const AdviceInput& amounts);

// What the margin chart reads of a stored log. The margins still point into the box's index,
// so they hold only while nothing changes the box.
struct AdviceLogMargins {
    std::int64_t ts = 0;  // 0 when missing or null
    const arvex::Value* gm = nullptr;
    const arvex::Value* om = nullptr;

    // The margin as a fraction, 0 when missing or null. Throws TypeError for another kind.
    double grossMargin() const;
    double operatingMargin() const;
};

// Reads the margins of log after log.
class AdviceLogMarginsReader {
  public:
    AdviceLogMarginsReader();

    // The "ts", "gm" and "om" of a stored log (null counts as an empty map). Throws TypeError
    // when the log is neither a map nor null, when one of its keys is not text, or when "ts" is
    // neither null nor an integer.
    AdviceLogMargins read(const arvex::Value& log);

  private:
    TextKeyedFieldReader fields_;
};

// The columns of the logs' CSV, in order: the log fields it shows.
const std::vector<QString>& adviceLogCsvColumns();

// Reads the CSV cells of log after log.
class AdviceLogCsvReader {
  public:
    AdviceLogCsvReader();

    // The cell text of each of the columns in `log` (null counts as an empty map), a missing
    // field giving the empty cell; they hold until the next read. Throws TypeError when the log
    // is neither a map nor null or when one of its keys is not text.
    const std::vector<QString>& read(const arvex::Value& log);

  private:
    TextKeyedFieldReader fields_;
    std::vector<QString> cells_;
};

}  // namespace tavrel
