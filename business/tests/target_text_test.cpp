/*
 * Checks parseTarget on a table of named texts. It gives a number when the whole text, once
 * trimmed of surrounding whitespace, is a decimal number with an optional sign, point and
 * exponent, or is NaN or Infinity spelled exactly so; any other text gives nothing. Results are
 * compared with sameDouble, so a NaN result matches an expected NaN and -0 differs from 0.
 */
#include "rules/target_text.h"
#include "named_case.h"
#include "qstring_printer.h"
#include "same_double.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace tavrel {
namespace {

using testing::sameDouble;

// The expected values for the texts that spell out a number as a word.
constexpr double infinity = std::numeric_limits<double>::infinity();
// NaN is unequal to itself, which is why the comparison below goes through sameDouble.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct TargetCase : arvex::testing::NamedCase {
    QString text;
    // Empty when the text must be rejected.
    std::optional<double> target;
};

class ParseTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ParseTarget, ReadsTheNumberOrNothing) {
    const std::optional<double> parsed = parseTarget(GetParam().text);
    // Presence is checked first, so a rejected text never reaches the dereference of target.
    ASSERT_EQ(parsed.has_value(), GetParam().target.has_value());
    if (parsed) {
        // sameDouble tells -0 from 0, so "-0" has to keep its sign.
        EXPECT_TRUE(sameDouble(*parsed, *GetParam().target));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTarget,
    ::testing::Values(TargetCase{"Plain", QStringLiteral("0.35"), 0.35},
                      TargetCase{"BlanksAround", QStringLiteral(" 0.4 "), 0.4},
                      TargetCase{"TabsAndIdeographicSpace", QStringLiteral(u"\t0.4\u3000\n"), 0.4},
                      TargetCase{"Negative", QStringLiteral("-1"), -1.0},
                      TargetCase{"AboveOne", QStringLiteral("12.5"), 12.5},
                      TargetCase{"PlusSign", QStringLiteral("+0.2"), 0.2},
                      TargetCase{"Exponent", QStringLiteral("1e-1"), 0.1},
                      TargetCase{"CapitalExponentWithPlus", QStringLiteral("2.5E+1"), 25.0},
                      TargetCase{"LeadingPoint", QStringLiteral(".5"), 0.5},
                      TargetCase{"TrailingPoint", QStringLiteral("5."), 5.0},
                      TargetCase{"TrailingPointThenExponent", QStringLiteral("5.e1"), 50.0},
                      TargetCase{"NaN", QStringLiteral("NaN"), nan},
                      TargetCase{"SignedNaN", QStringLiteral("-NaN"), nan},
                      TargetCase{"Infinity", QStringLiteral("Infinity"), infinity},
                      TargetCase{"PlusInfinity", QStringLiteral("+Infinity"), infinity},
                      TargetCase{"MinusInfinity", QStringLiteral("-Infinity"), -infinity},
                      TargetCase{"TooLargeIsInfinity", QStringLiteral("1e400"), infinity},
                      TargetCase{"NegativeZero", QStringLiteral("-0"), -0.0},
                      TargetCase{"Empty", QString(), std::nullopt},
                      TargetCase{"Blank", QStringLiteral("   "), std::nullopt},
                      TargetCase{"Letters", QStringLiteral("abc"), std::nullopt},
                      TargetCase{"CommaAsDecimalMark", QStringLiteral("0,4"), std::nullopt},
                      TargetCase{"GroupSeparator", QStringLiteral("1,000"), std::nullopt},
                      TargetCase{"PercentSign", QStringLiteral("35%"), std::nullopt},
                      TargetCase{"HexadecimalPrefix", QStringLiteral("0x1"), std::nullopt},
                      TargetCase{"ExponentWithoutDigits", QStringLiteral("1e"), std::nullopt},
                      TargetCase{"ExponentSignWithoutDigits", QStringLiteral("1e-"), std::nullopt},
                      TargetCase{"LonePoint", QStringLiteral("."), std::nullopt},
                      TargetCase{"LoneSign", QStringLiteral("+"), std::nullopt},
                      TargetCase{"TwoSigns", QStringLiteral("+-1"), std::nullopt},
                      TargetCase{"SignAfterBlank", QStringLiteral("- 1"), std::nullopt},
                      TargetCase{"TwoPoints", QStringLiteral("1.2.3"), std::nullopt},
                      TargetCase{"InnerBlank", QStringLiteral("0. 4"), std::nullopt},
                      TargetCase{"LowerCaseInfinity", QStringLiteral("infinity"), std::nullopt},
                      TargetCase{"ShortInfinity", QStringLiteral("Inf"), std::nullopt},
                      TargetCase{"LowerCaseNaN", QStringLiteral("nan"), std::nullopt},
                      TargetCase{"TrailingLetter", QStringLiteral("0.4f"), std::nullopt},
                      TargetCase{"FullWidthDigits", QStringLiteral(u"０.４"), std::nullopt}),
    arvex::testing::caseName);

}  // namespace
}  // namespace tavrel
