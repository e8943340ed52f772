#pragma once

#include <QList>
#include <QPointF>

#include <gtest/gtest.h>

#include <algorithm>

namespace tavrel::testing {

// x never decreases along the drawn line, every data point is drawn, in order, and every point
// drawn between two data points lies between their two values.
inline void expectMonotoneThrough(const QList<QPointF>& points, const QList<QPointF>& drawn) {
    qsizetype next = 0;
    for (qsizetype index = 0; index < drawn.size(); ++index) {
        SCOPED_TRACE(index);
        const QPointF point = drawn[index];
        if (index > 0) {
            EXPECT_GE(point.x(), drawn[index - 1].x());
        }
        if (next < points.size() && point == points[next]) {
            ++next;
            continue;
        }
        ASSERT_GT(next, 0) << "the line starts at the first data point";
        ASSERT_LT(next, points.size()) << "the line ends at the last data point";
        const QPointF from = points[next - 1];
        const QPointF to = points[next];
        EXPECT_LE(point.x(), to.x());
        EXPECT_GE(point.y(), std::min(from.y(), to.y()));
        EXPECT_LE(point.y(), std::max(from.y(), to.y()));
    }
    EXPECT_EQ(next, points.size()) << "every data point is drawn";
}

}  // namespace tavrel::testing
