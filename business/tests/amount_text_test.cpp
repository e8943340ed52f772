/*
 * Tests four amount helpers. parseYen reads an amount from typed text or returns a fallback.
 * acceptAmount keeps only finite amounts from zero up. yen writes a whole-yen amount with comma
 * groups after a yen sign. pct writes a fraction as a percent with one decimal. Each uses a table
 * of named cases, including signed zeros, NaN, infinities, overflow and underflow, and texts that
 * must be rejected.
 */
#include "rules/amount_text.h"
#include "named_case.h"
#include "qstring_printer.h"
#include "same_double.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavrel {
namespace {

using testing::sameDouble;

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// No text in the parse cases reads as 777, so an expected 777 marks a case where parseYen must
// give up and return the fallback.
constexpr double fallback = 777;

struct ParseCase : arvex::testing::NamedCase {
    QString text;
    double amount;
};

class ParseYen : public ::testing::TestWithParam<ParseCase> {};

// Some cases expect NaN or a signed zero, which == alone could not match or tell apart.
TEST_P(ParseYen, ReadsTheAmountOrFallsBack) {
    EXPECT_TRUE(sameDouble(parseYen(GetParam().text, fallback), GetParam().amount));
}

// The cases show the reading rules. Commas are dropped anywhere, and before trimming, so "1,0.5"
// reads as 10.5 and ", 5 ," as 5. Only ASCII digits, sign, point and exponent count. Infinity and
// NaN must be spelt exactly so. Overflow gives an infinity, and underflow gives a zero that keeps
// its sign. All 400 digits are kept before the exponent applies, so 1 followed by 400 zeros, then
// e-390, gives exactly 1e10.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseYen,
    ::testing::Values(
        ParseCase{"GroupingCommas", QStringLiteral("1,234,567"), 1234567},
        ParseCase{"CommasAnywhere", QStringLiteral("1,0.5"), 10.5},
        ParseCase{"CommasGoBeforeTrimming", QStringLiteral(", 5 ,"), 5},
        ParseCase{"AsciiSpacesAround", QStringLiteral("  250000  "), 250000},
        ParseCase{"IdeographicSpacesAround", QStringLiteral(u"\u3000250000\u3000"), 250000},
        ParseCase{"ByteOrderMarkAndControlSpaces", QStringLiteral(u"\uFEFF\t250000\n\u00A0"),
                  250000},
        ParseCase{"Exponent", QStringLiteral("1e3"), 1000},
        ParseCase{"SignedNumberAndExponent", QStringLiteral("+1e3"), 1000},
        ParseCase{"CapitalExponentWithSign", QStringLiteral("2.5E-2"), 0.025},
        ParseCase{"TrailingPoint", QStringLiteral("5."), 5},
        ParseCase{"LeadingPoint", QStringLiteral(".5"), 0.5},
        ParseCase{"Negative", QStringLiteral("-5"), -5},
        ParseCase{"NegativeZero", QStringLiteral("-0"), -0.0},
        ParseCase{"Infinity", QStringLiteral("Infinity"), infinity},
        ParseCase{"SignedInfinity", QStringLiteral("-Infinity"), -infinity},
        ParseCase{"NaN", QStringLiteral("NaN"), nan},
        ParseCase{"SignedNaN", QStringLiteral("+NaN"), nan},
        ParseCase{"TooLargeIsInfinity", QStringLiteral("1e400"), infinity},
        ParseCase{"TooLargeNegativeIsNegativeInfinity", QStringLiteral("-1e400"), -infinity},
        ParseCase{"TooManyDigitsIsInfinity", QString(400, u'9'), infinity},
        ParseCase{"ManyDigitsWithSmallExponent",
                  QStringLiteral("1") + QString(400, u'0') + QStringLiteral("e-390"), 1e10},
        ParseCase{"TooSmallIsZero", QStringLiteral("1e-400"), 0.0},
        ParseCase{"TooSmallNegativeIsNegativeZero",
                  QStringLiteral("-0.") + QString(400, u'0') + u'1', -0.0},
        ParseCase{"EmptyText", QString(), fallback},
        ParseCase{"OnlyCommasAndSpaces", QStringLiteral(" , "), fallback},
        ParseCase{"UnitWord", QStringLiteral(u"12万"), fallback},
        ParseCase{"FullWidthComma", QStringLiteral(u"1\uFF0C000"), fallback},
        ParseCase{"FullWidthDigits", QStringLiteral(u"１２３"), fallback},
        ParseCase{"YenSign", QStringLiteral(u"¥500"), fallback},
        ParseCase{"Hexadecimal", QStringLiteral("0x10"), fallback},
        ParseCase{"InnerSpace", QStringLiteral("12 000"), fallback},
        ParseCase{"LonePoint", QStringLiteral("."), fallback},
        ParseCase{"LoneSign", QStringLiteral("-"), fallback},
        ParseCase{"DoubleSign", QStringLiteral("--5"), fallback},
        ParseCase{"ExponentWithoutDigits", QStringLiteral("1e+"), fallback},
        ParseCase{"ExponentWithoutMantissa", QStringLiteral("e5"), fallback},
        ParseCase{"LowerCaseInfinity", QStringLiteral("infinity"), fallback},
        ParseCase{"ShortInfinity", QStringLiteral("inf"), fallback},
        ParseCase{"LowerCaseNaN", QStringLiteral("nan"), fallback}),
    arvex::testing::caseName);

struct AcceptCase : arvex::testing::NamedCase {
    double read;
    double kept;
};

class AcceptAmount : public ::testing::TestWithParam<AcceptCase> {};

// Negative numbers, NaN and both infinities become 0. -0.0 is kept as it is because it does not
// compare below zero, and so is any finite amount from zero up, however large.
TEST_P(AcceptAmount, KeepsOnlyFiniteAmountsFromZeroUp) {
    EXPECT_TRUE(sameDouble(acceptAmount(GetParam().read), GetParam().kept));
}

INSTANTIATE_TEST_SUITE_P(Amounts, AcceptAmount,
                         ::testing::Values(AcceptCase{"Negative", -5, 0},
                                           AcceptCase{"TinyNegative", -1e-300, 0},
                                           AcceptCase{"Infinity", infinity, 0},
                                           AcceptCase{"NegativeInfinity", -infinity, 0},
                                           AcceptCase{"NaN", nan, 0}, AcceptCase{"Zero", 0, 0},
                                           AcceptCase{"NegativeZeroIsNotBelowZero", -0.0, -0.0},
                                           AcceptCase{"Fraction", 0.5, 0.5},
                                           AcceptCase{"Huge", 1e300, 1e300}),
                         arvex::testing::caseName);

// Used by both the yen and the pct tables: an input value and its expected text.
struct FormatCase : arvex::testing::NamedCase {
    double value;
    QString text;
};

class Yen : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Yen, GroupsWholeYenByThree) {
    EXPECT_EQ(yen(GetParam().value), GetParam().text);
}

// Rounding goes half away from zero, so 2.5 gives 3 and -2.5 gives -3, and 999.5 rounds up into a
// new group. A minus sign survives rounding to zero, as in "¥-0". At 1e21 and above the number is
// written in exponent form, so 999999999999999868928, the largest double below 1e21, is the
// biggest that gets plain comma groups.
INSTANTIATE_TEST_SUITE_P(
    Amounts, Yen,
    ::testing::Values(FormatCase{"Million", 1000000, QStringLiteral(u"¥1,000,000")},
                      FormatCase{"FiveDigits", 80000, QStringLiteral(u"¥80,000")},
                      FormatCase{"ThreeDigits", 123, QStringLiteral(u"¥123")},
                      FormatCase{"FourDigits", 1234, QStringLiteral(u"¥1,234")},
                      FormatCase{"SixDigits", 123456, QStringLiteral(u"¥123,456")},
                      FormatCase{"RoundingAddsAGroup", 999.5, QStringLiteral(u"¥1,000")},
                      FormatCase{"HalfRoundsUp", 1234.5, QStringLiteral(u"¥1,235")},
                      FormatCase{"HalfYen", 2.5, QStringLiteral(u"¥3")},
                      FormatCase{"NegativeHalfYen", -2.5, QStringLiteral(u"¥-3")},
                      FormatCase{"NoCommaAfterTheMinusSign", -123456, QStringLiteral(u"¥-123,456")},
                      FormatCase{"Zero", 0, QStringLiteral(u"¥0")},
                      FormatCase{"SmallLoss", -0.4, QStringLiteral(u"¥-0")},
                      FormatCase{"LargestBelowExponentForm", 999999999999999868928.0,
                                 QStringLiteral(u"¥999,999,999,999,999,868,928")},
                      FormatCase{"ExponentFormHasNoCommas", 1e21, QStringLiteral(u"¥1e+21")},
                      // The pattern also matches inside the fraction of an exponent form.
                      FormatCase{"LongExponentFormGetsACommaInItsFraction", 1.2345e100,
                                 QStringLiteral(u"¥1.2,345e+100")},
                      FormatCase{"Infinity", infinity, QStringLiteral(u"¥Infinity")},
                      FormatCase{"NaN", nan, QStringLiteral(u"¥NaN")}),
    arvex::testing::caseName);

class Pct : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Pct, ShowsOneDecimalAndPercentSign) {
    EXPECT_EQ(pct(GetParam().value), GetParam().text);
}

// The value is multiplied by 100 and rounded to one decimal. A value of 1e19 becomes 1e21 and so
// falls into exponent form, and NaN passes through as "NaN%".
INSTANTIATE_TEST_SUITE_P(
    Fractions, Pct,
    ::testing::Values(FormatCase{"Fourteen", 0.14, QStringLiteral("14.0%")},
                      FormatCase{"Eight", 0.08, QStringLiteral("8.0%")},
                      FormatCase{"SmallLoss", -0.0004, QStringLiteral("-0.0%")},
                      // × 100 gives exactly 6.25 and 12.25, which round away from zero.
                      FormatCase{"HalfwayUp", 0.0625, QStringLiteral("6.3%")},
                      FormatCase{"HalfwayOfAnInexactFraction", 0.1225, QStringLiteral("12.3%")},
                      FormatCase{"HalfwayDown", -0.0625, QStringLiteral("-6.3%")},
                      FormatCase{"Whole", 1, QStringLiteral("100.0%")},
                      FormatCase{"Huge", 1e19, QStringLiteral("1e+21%")},
                      FormatCase{"NaN", nan, QStringLiteral("NaN%")}),
    arvex::testing::caseName);

}  // namespace
}  // namespace tavrel
