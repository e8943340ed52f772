// Where the trend chart's tooltip stands: centred above the touched points, and inside the plot
// however near its edges the touch is.

#include "pages/dashboard/tooltip_place.h"

#include "named_case.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

// The plot runs from x 40 to 440 and from y 10 to 210; the boxes stand 8 above their anchor.
const QRectF plot(40, 10, 400, 200);
constexpr double gap = 8;

struct PlaceCase : arvex::testing::NamedCase {
    QPointF anchor;
    QSizeF size;
    QPointF place;
};

class TooltipPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(TooltipPlace, StandsCentredAboveTheAnchorAndInsideThePlot) {
    EXPECT_EQ(tooltipPlace(plot, GetParam().anchor, GetParam().size, gap), GetParam().place);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, TooltipPlace,
    ::testing::Values(PlaceCase{{"InTheMiddle"}, {240, 150}, {60, 40}, {210, 102}},
                      PlaceCase{{"NearTheLeftEdge"}, {50, 150}, {60, 40}, {40, 102}},
                      PlaceCase{{"NearTheRightEdge"}, {430, 150}, {60, 40}, {380, 102}},
                      PlaceCase{{"NearTheTop"}, {240, 30}, {60, 40}, {210, 10}},
                      PlaceCase{{"BelowThePlot"}, {240, 300}, {60, 40}, {210, 170}},
                      PlaceCase{{"AtACorner"}, {40, 10}, {60, 40}, {40, 10}},
                      PlaceCase{
                          {"LargerThanThePlotKeepsLeftAndTop"}, {240, 150}, {500, 300}, {40, 10}}),
    arvex::testing::caseName);

}  // namespace
}  // namespace tavrel
