#pragma once

#include "rules/coach_tone.h"
#include "rules/kpi_map.h"

#include <QString>

namespace tavrel {

// Turns the figures into one advice text: a lead-in in the chosen tone with the gross and
// operating margins as percentages, then a sentence chosen by those margins.
class AdviceEngine {
  public:
    // REQUIRES: `kpi` holds "gm" and "om"; a missing key throws std::out_of_range.
    static QString generate(const KpiMap& kpi, CoachTone tone);
};

}  // namespace tavrel
