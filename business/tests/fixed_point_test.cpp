/*
 * Checks fixedPoint, which turns a double into text with a given count of decimals. The cases show
 * that it rounds the stored binary value rather than the decimal as written, and that exact ties
 * go away from zero. The sign of negative zero and of small negatives is kept. From 1e21 in
 * magnitude it switches to the shortest exponent form, and it spells out infinities and NaN. A
 * negative count throws.
 */
#include "rules/fixed_point.h"
#include "named_case.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace tavrel {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// Aggregate-initialized as name, value, decimals, then the expected text; the name from NamedCase
// labels each generated test.
struct FixedCase : arvex::testing::NamedCase {
    double value;
    int decimals;
    const char* text;
};

class FixedPoint : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedPoint, RoundsTheExactValue) {
    EXPECT_EQ(fixedPoint(GetParam().value, GetParam().decimals),
              QLatin1StringView(GetParam().text));
}

// For example, 1.005 is stored slightly below 1.005, so two decimals give 1.00. 0.25 is stored
// exactly, so as a tie it becomes 0.3, and 999999999999999868928, the largest double below 1e21,
// still prints in full.
INSTANTIATE_TEST_SUITE_P(
    Values, FixedPoint,
    ::testing::Values(
        // 0.05 is stored as 0.05000000000000000277…, so it lies above the halfway point.
        FixedCase{"StoredAboveHalfRoundsUp", 0.05, 1, "0.1"},
        // 0.15 is stored as 0.14999999999999999444…
        FixedCase{"StoredBelowHalfRoundsDown", 0.15, 1, "0.1"},
        FixedCase{"StoredBelowHalfNearATen", 9.95, 1, "9.9"},
        FixedCase{"CarryRunsThroughThePoint", 99.95, 1, "100.0"},
        FixedCase{"ExactTieRoundsAwayFromZero", 0.25, 1, "0.3"},
        FixedCase{"NegativeExactTieRoundsAwayFromZero", -0.25, 1, "-0.3"},
        FixedCase{"HalfYenRoundsUp", 2.5, 0, "3"},
        FixedCase{"NegativeHalfYenRoundsDown", -2.5, 0, "-3"},
        FixedCase{"EvenHalfYenRoundsUpToo", 0.5, 0, "1"},
        FixedCase{"JustBelowHalfStaysZero", 0.49999999999999994, 0, "0"},
        FixedCase{"TwoDecimals", 1.005, 2, "1.00"}, FixedCase{"WholeNumber", 1000000, 0, "1000000"},
        FixedCase{"WholeNumberGetsItsDecimal", 40, 1, "40.0"}, FixedCase{"Zero", 0.0, 0, "0"},
        FixedCase{"NegativeZero", -0.0, 1, "-0.0"},
        FixedCase{"SmallNegativeKeepsItsSign", -0.04, 1, "-0.0"},
        FixedCase{"SmallestSubnormal", 5e-324, 1, "0.0"},
        FixedCase{"LargestBelowExponentForm", 999999999999999868928.0, 0, "999999999999999868928"},
        FixedCase{"ExponentFormFromTenToThe21", 1e21, 1, "1e+21"},
        FixedCase{"ExponentFormIsShortest", 1.5e22, 1, "1.5e+22"},
        FixedCase{"NegativeExponentForm", -1e21, 0, "-1e+21"},
        FixedCase{"LargestDouble", 1.7976931348623157e308, 0, "1.7976931348623157e+308"},
        FixedCase{"PositiveInfinity", infinity, 1, "Infinity"},
        FixedCase{"NegativeInfinity", -infinity, 1, "-Infinity"},
        FixedCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), 1, "NaN"}),
    arvex::testing::caseName);

// A negative decimal count is refused with std::invalid_argument instead of being treated as zero.
TEST(FixedPointDecimals, NegativeCountIsRefused) {
    EXPECT_THROW(fixedPoint(1, -1), std::invalid_argument);
}

}  // namespace
}  // namespace tavrel
