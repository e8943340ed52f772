// The drawn margin lines: monotone cubics sampled through the data points.

#include "pages/dashboard/monotone_curve.h"
#include "expect_monotone.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavrel {
namespace {

using testing::expectMonotoneThrough;

constexpr double day = 86400000;

TEST(MonotoneCurveTest, StaysInTimeAndWithinNeighbouringValuesOverUnevenlySpacedPoints) {
    // Logs from 400 days to a tenth of a day old, some close together with steep changes
    // between them, where a spline through the points overshoots in both x and y.
    const double now = 1735689600000;
    const QList<QPointF> points = {
        {now - 400 * day, 0.05}, {now - 399.9 * day, 0.55}, {now - 200 * day, 0.10},
        {now - 30 * day, 0.50},  {now - 29.9 * day, 0.05},  {now - 29.8 * day, 0.05},
        {now - 1 * day, 0.30},   {now - 0.1 * day, 0.45},
    };
    const QList<QPointF> curve = monotoneCurve(points, 240);

    expectMonotoneThrough(points, curve);
    // The long segments are curved, not drawn straight.
    EXPECT_GT(curve.size(), 200);
}

TEST(MonotoneCurveTest, EqualTimesAndFlatRunsDrawNoBulge) {
    const QList<QPointF> points = {{0, 0.2}, {10, 0.4}, {10, 0.1}, {20, 0.1}, {30, 0.1}, {40, 0.3}};
    const QList<QPointF> curve = monotoneCurve(points, 40);

    expectMonotoneThrough(points, curve);
    for (const QPointF& drawn : curve) {
        if (drawn.x() > 10 && drawn.x() < 30) {
            EXPECT_EQ(drawn.y(), 0.1) << drawn.x();
        }
    }
}

TEST(MonotoneCurveTest, FewerThanTwoPointsAreDrawnAsTheyAre) {
    EXPECT_EQ(monotoneCurve({}, 10), QList<QPointF>());
    EXPECT_EQ(monotoneCurve({{5, 0.3}}, 10), (QList<QPointF>{{5, 0.3}}));
    EXPECT_EQ(monotoneCurve({{5, 0.3}, {5, 0.4}}, 10), (QList<QPointF>{{5, 0.3}, {5, 0.4}}));
    EXPECT_THROW(monotoneCurve({{0, 0.1}, {1, 0.2}}, 0), std::invalid_argument);
}

}  // namespace
}  // namespace tavrel
