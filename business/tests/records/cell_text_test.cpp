/*
 * Checks cellText on a table of named cases: null and empty text both give an empty string, text
 * passes through unchanged, integers print plainly, and booleans print as true or false. Doubles
 * print their round-trip digits with ".0" when whole, in plain digits from 1e-6 up to below 1e21
 * and in exponent form outside that range, while NaN and the infinities are spelled out as words.
 */
#include "records/cell_text.h"
#include "named_case.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace tavrel {
namespace {

// The name from NamedCase becomes the instance's label through caseName.
struct CellCase : arvex::testing::NamedCase {
    arvex::Value value;
    QString text;
};

class CellText : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellText, WritesTheValuesTextForm) {
    EXPECT_EQ(cellText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, CellText,
    ::testing::Values(
        CellCase{"Null", nullptr, QString()},
        CellCase{"Text", QStringLiteral("a,\"b\""), QStringLiteral("a,\"b\"")},
        CellCase{"EmptyText", QString(), QString()},
        CellCase{"Timestamp", std::int64_t{1735689600000}, QStringLiteral("1735689600000")},
        CellCase{"NegativeInteger", -42, QStringLiteral("-42")},
        CellCase{"IntegerZero", 0, QStringLiteral("0")},
        CellCase{"WholeDouble", 1000000.0, QStringLiteral("1000000.0")},
        CellCase{"Fraction", 0.4, QStringLiteral("0.4")},
        CellCase{"ShortestFraction", 0.14, QStringLiteral("0.14")},
        CellCase{"SumWithRoundingError", 0.1 + 0.2, QStringLiteral("0.30000000000000004")},
        CellCase{"NegativeQuarter", -0.25, QStringLiteral("-0.25")},
        CellCase{"DoubleZero", 0.0, QStringLiteral("0.0")},
        CellCase{"LargestPlain", 1e20, QStringLiteral("100000000000000000000.0")},
        CellCase{"PlainBelowExponentLimit", 123456789012345678901.0,
                 QStringLiteral("123456789012345680000.0")},
        CellCase{"ExponentFromOneE21", 1e21, QStringLiteral("1e+21")},
        CellCase{"ExponentWithFraction", 1.5e22, QStringLiteral("1.5e+22")},
        CellCase{"SmallestPlain", 1e-6, QStringLiteral("0.000001")},
        CellCase{"ExponentBelowOneMillionth", 1.5e-7, QStringLiteral("1.5e-7")},
        CellCase{"NegativeExponentForm", -2e-7, QStringLiteral("-2e-7")},
        CellCase{"NaN", std::numeric_limits<double>::quiet_NaN(), QStringLiteral("NaN")},
        CellCase{"Infinity", std::numeric_limits<double>::infinity(), QStringLiteral("Infinity")},
        CellCase{"MinusInfinity", -std::numeric_limits<double>::infinity(),
                 QStringLiteral("-Infinity")},
        CellCase{"True", true, QStringLiteral("true")},
        CellCase{"False", false, QStringLiteral("false")}),
    arvex::testing::caseName);

}  // namespace
}  // namespace tavrel
