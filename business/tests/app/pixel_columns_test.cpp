// The margin lines' points for a plot of so many pixel columns: the first, lowest, highest and
// last of each column.

#include "pages/dashboard/pixel_columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace tavrel {
namespace {

using Points = QList<QPointF>;

struct ColumnCase {
    const char* name;
    Points line;
    int columns;
    Points kept;
};

void PrintTo(const ColumnCase& c, std::ostream* out) {
    *out << c.name;
}

class PointsPerPixelColumn : public ::testing::TestWithParam<ColumnCase> {};

// The plot runs from x 0 to x 10.
TEST_P(PointsPerPixelColumn, KeepTheFirstLowestHighestAndLastOfEachColumnInOrder) {
    EXPECT_EQ(pointsPerPixelColumn(GetParam().line, 0, 10, GetParam().columns), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PointsPerPixelColumn,
    ::testing::Values(
        ColumnCase{"Empty", {}, 5, {}},
        ColumnCase{"OnePointAColumnStays",
                   {{1, 0.3}, {3, 0.1}, {9, 0.2}},
                   5,
                   {{1, 0.3}, {3, 0.1}, {9, 0.2}}},
        ColumnCase{"TheMiddleOfAColumnGoesButItsExtremes",
                   {{0, 0.3}, {0.5, 0.2}, {1, 0.6}, {1.2, 0.1}, {1.5, 0.4}, {1.9, 0.35}},
                   5,
                   {{0, 0.3}, {1, 0.6}, {1.2, 0.1}, {1.9, 0.35}}},
        ColumnCase{"TheLowestFirstAndTheHighestLastArePointsOnce",
                   {{2, 0.1}, {2.5, 0.2}, {3, 0.3}, {3.5, 0.4}},
                   5,
                   {{2, 0.1}, {3.5, 0.4}}},
        ColumnCase{"TheFirstOfEqualExtremesStands",
                   {{4, 0.2}, {4.2, 0.5}, {4.4, 0.5}, {4.6, 0.2}, {4.8, 0.3}},
                   5,
                   {{4, 0.2}, {4.2, 0.5}, {4.8, 0.3}}},
        ColumnCase{"EqualTimesShareAColumn",
                   {{6, 0.1}, {6, 0.5}, {6, 0.3}, {6, 0.2}},
                   5,
                   {{6, 0.1}, {6, 0.5}, {6, 0.2}}},
        // The end of the range belongs to the last column, what lies beyond to the nearest.
        ColumnCase{
            "EdgesCountInTheNearestColumn",
            {{-3, 0.2},
             {-2, 0.25},
             {-1, 0.1},
             {0.5, 0.3},
             {9.5, 0.3},
             {10.5, 0.32},
             {12.5, 0.1},
             {14.5, 0.2},
             {16, 0.25}},
            5,
            {{-3, 0.2}, {-1, 0.1}, {0.5, 0.3}, {9.5, 0.3}, {10.5, 0.32}, {12.5, 0.1}, {16, 0.25}}},
        ColumnCase{"OneColumnKeepsFourOfMany",
                   {{0, 0.3}, {2, 0.0}, {4, 0.2}, {6, 0.9}, {8, 0.4}, {10, 0.35}},
                   1,
                   {{0, 0.3}, {2, 0.0}, {6, 0.9}, {10, 0.35}}}),
    [](const ::testing::TestParamInfo<ColumnCase>& info) { return std::string(info.param.name); });

// A long line over a narrow plot: at most four points per column, in order, every extreme of
// every column among them, so the line drawn through them spans what the whole line spans.
TEST(PointsPerPixelColumnTest, ManyPointsShrinkToAtMostFourPerColumnWithEveryExtreme) {
    constexpr int columns = 50;
    Points line;
    for (int at = 0; at < 20000; ++at) {
        // Uneven spacing and values that jump about.
        const double x = 1000.0 * at / 20000 + 0.3 * std::sin(at);
        line.append(QPointF(std::max(line.isEmpty() ? 0.0 : line.back().x(), x),
                            std::fmod(at * 0.618, 1.0) - 0.2));
    }
    const Points kept = pointsPerPixelColumn(line, 0, 1000, columns);

    EXPECT_LE(kept.size(), 4 * columns);
    EXPECT_EQ(kept.front(), line.front());
    EXPECT_EQ(kept.back(), line.back());
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end(),
                               [](QPointF a, QPointF b) { return a.x() < b.x(); }));
    for (int column = 0; column < columns; ++column) {
        SCOPED_TRACE(column);
        const auto inColumn = [&](QPointF point) {
            return std::min(static_cast<int>(point.x() / 1000 * columns), columns - 1) == column;
        };
        const auto byY = [](QPointF a, QPointF b) { return a.y() < b.y(); };
        Points all;
        std::copy_if(line.begin(), line.end(), std::back_inserter(all), inColumn);
        Points drawn;
        std::copy_if(kept.begin(), kept.end(), std::back_inserter(drawn), inColumn);
        ASSERT_FALSE(drawn.isEmpty());
        EXPECT_EQ(std::min_element(drawn.begin(), drawn.end(), byY)->y(),
                  std::min_element(all.begin(), all.end(), byY)->y());
        EXPECT_EQ(std::max_element(drawn.begin(), drawn.end(), byY)->y(),
                  std::max_element(all.begin(), all.end(), byY)->y());
    }
}

TEST(PointsPerPixelColumnTest, APlotHasAtLeastOneColumn) {
    EXPECT_THROW(pointsPerPixelColumn({{1, 0.2}}, 0, 10, 0), std::invalid_argument);
}

}  // namespace
}  // namespace tavrel
