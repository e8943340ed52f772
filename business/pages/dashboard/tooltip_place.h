#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace tavrel {

// The top-left corner of a tooltip of `size` over the chart's `plot`: centred on `anchor`'s x,
// its bottom `gap` above `anchor`'s y, then moved as little as it takes to lie inside the plot
// (its left and top edges first, when it is larger than the plot).
QPointF tooltipPlace(const QRectF& plot, QPointF anchor, QSizeF size, double gap);

}  // namespace tavrel
