#pragma once

#include <QList>
#include <QPointF>

namespace tavrel {

// The points of `line` that a plot of `columns` pixel columns from x `xStart` to `xEnd` needs to
// draw it: of the points in each column, the first, the lowest, the highest and the last, in
// their order (fewer when they coincide). A line through them still reaches every extreme of
// every column and never runs back in x. Points outside the range count in the nearest column.
// REQUIRES: the points' x ascend; columns >= 1, else std::invalid_argument.
QList<QPointF> pointsPerPixelColumn(const QList<QPointF>& line, double xStart, double xEnd,
                                    int columns);

}  // namespace tavrel
