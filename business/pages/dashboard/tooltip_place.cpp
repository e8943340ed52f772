#include "pages/dashboard/tooltip_place.h"

#include <algorithm>

namespace tavrel {

QPointF tooltipPlace(const QRectF& plot, QPointF anchor, QSizeF size, double gap) {
    // Not std::clamp: a tooltip larger than the plot has no place inside it, and keeps to the
    // left and top.
    const double x =
        std::max(plot.left(), std::min(plot.right() - size.width(), anchor.x() - size.width() / 2));
    const double y = std::max(
        plot.top(), std::min(plot.bottom() - size.height(), anchor.y() - size.height() - gap));
    return {x, y};
}

}  // namespace tavrel
