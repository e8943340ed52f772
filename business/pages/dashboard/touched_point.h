#pragma once

#include <QList>
#include <QPointF>

#include <optional>

namespace tavrel {

// The point of `line` whose x lies nearest to a touch at `x` (the left one of two as near),
// when it lies within `distance` of it; none otherwise or when the line is empty.
// REQUIRES: the points' x ascend.
std::optional<QPointF> touchedPoint(const QList<QPointF>& line, double x, double distance);

}  // namespace tavrel
