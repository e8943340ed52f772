#include "pages/dashboard/touched_point.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tavrel {

std::optional<QPointF> touchedPoint(const QList<QPointF>& line, double x, double distance) {
    if (line.isEmpty()) {
        return std::nullopt;
    }
    // The first point at or right of the touch, then whichever neighbour is nearer.
    const auto right =
        std::lower_bound(line.begin(), line.end(), x,
                         [](const QPointF& point, double at) { return point.x() < at; });
    auto nearest = right;
    if (right == line.end() ||
        (right != line.begin() && x - std::prev(right)->x() <= right->x() - x)) {
        nearest = std::prev(right);
    }
    if (std::abs(nearest->x() - x) > distance) {
        return std::nullopt;
    }
    return *nearest;
}

}  // namespace tavrel
