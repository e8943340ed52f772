#include "pages/dashboard/chart_range.h"

#include <algorithm>
#include <cmath>

namespace tavrel {

ChartRange chartRange(double xStart, double xEnd) {
    constexpr double day = 86400000;
    if (std::abs(xEnd - xStart) < 1) {
        xStart -= day;
        xEnd += day;
    }
    const double span = std::abs(xEnd - xStart);
    const double gridStep = std::max(span / 6, 1.0);
    // The span holds whole steps: six of them, or whole milliseconds when a step is one.
    const int tickCount = static_cast<int>(std::lround(span / gridStep)) + 1;
    return ChartRange{xStart, xEnd, span, gridStep, tickCount};
}

}  // namespace tavrel
