#pragma once

#include <QList>
#include <QPointF>

namespace tavrel {

// The drawn points of a smooth line through `points`: a monotone cubic (Fritsch–Carlson),
// sampled. Every data point is drawn, x never decreases along the line, and between two data
// points the line stays within their two values, so it shows no value that no log has.
// `stepsAcross` samples share the whole x span, each segment getting at least one.
// REQUIRES: the points' x ascend (equal ones allowed); stepsAcross >= 1, else
// std::invalid_argument.
QList<QPointF> monotoneCurve(const QList<QPointF>& points, int stepsAcross);

}  // namespace tavrel
