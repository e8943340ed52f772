#pragma once

#include "rules/advice_input.h"
#include "rules/kpi_map.h"

namespace tavrel {

// The four business figures, in this order: "gp" gross profit and "op" operating profit in
// yen, "gm" gross margin and "om" operating margin as fractions. Nothing is rounded; zero
// sales give margins of 0, NaN and infinities pass through the arithmetic.
KpiMap computeKpi(const AdviceInput& input);

}  // namespace tavrel
