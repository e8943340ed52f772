#include "arvex/arvex_error.h"
#include "arvex/key.h"
#include "arvex/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace arvex {
namespace {

TEST(ValueEquality, ScalarsCompareByValueAndKind) {
    EXPECT_EQ(Value(2), Value(2));
    EXPECT_NE(Value(2), Value(2.0));
    EXPECT_EQ(Value(std::nan("")), Value(std::nan("")));
    EXPECT_EQ(Value(0.0), Value(-0.0));
    EXPECT_EQ(hashValue(Value(0.0)), hashValue(Value(-0.0)));
    EXPECT_EQ(Value("a"), Value(QStringLiteral("a")));
    EXPECT_EQ(Value(BigInt("-12345")), Value(BigInt(-12345)));
    EXPECT_NE(Value(DateTime{1000, true}), Value(DateTime{1000, false}));
    EXPECT_NE(Value(DateTime{1000, false}), Value(DateTimeWithoutTZ(1000)));
    EXPECT_EQ(Value(), Value(nullptr));
}

TEST(ValueEquality, ListsAndMapsCompareByIdentity) {
    const ListRef list = List::make(ElementType::integer, {1, 2});
    EXPECT_EQ(Value(list), Value(list));
    EXPECT_NE(Value(list), Value(List::make(ElementType::integer, {1, 2})));
    const MapRef map = Map::make({{"a", 1}});
    EXPECT_EQ(Value(map), Value(map));
    EXPECT_NE(Value(map), Value(Map::make({{"a", 1}})));
}

TEST(ValueInstance, DateTimeWithoutZoneIsADateTime) {
    const Value withoutZone = DateTimeWithoutTZ(5);
    EXPECT_TRUE(withoutZone.isInstanceOf<DateTime>());
    EXPECT_TRUE(withoutZone.isInstanceOf<DateTimeWithoutTZ>());
    EXPECT_FALSE(Value(DateTime{5, true}).isInstanceOf<DateTimeWithoutTZ>());
    EXPECT_TRUE(Value(3).isInstanceOf<Value>());
    EXPECT_EQ(withoutZone.runtimeType(), std::type_index(typeid(DateTimeWithoutTZ)));
}

TEST(TypedList, RefusesElementsOfAnotherKind) {
    const ListRef bytes = List::make(ElementType::byte);
    EXPECT_THROW(bytes->append(256), std::invalid_argument);
    EXPECT_THROW(bytes->append("x"), std::invalid_argument);
    bytes->append(nullptr);
    EXPECT_EQ(bytes->size(), 1u);
}

TEST(OrderedMap, RepeatedKeyKeepsItsFirstPlace) {
    Map map;
    for (int i = 0; i < 40; ++i) {
        map.set(i, i);
    }
    map.set(3, "again");
    map.set(QStringLiteral("x"), 1);
    ASSERT_EQ(map.size(), 41u);
    EXPECT_EQ(map.entries()[3].second, Value("again"));
    EXPECT_EQ(map.entries().back().first, Value("x"));
    EXPECT_EQ(*map.find(39), Value(39));
    EXPECT_EQ(map.find(40), nullptr);
    const Map copy = map;
    EXPECT_EQ(*copy.find(3), Value("again"));
}

struct DoubleTextCase {
    double number;
    const char* text;
};

class DoubleText : public ::testing::TestWithParam<DoubleTextCase> {};

TEST_P(DoubleText, IsShortestRoundTripInScriptLayout) {
    EXPECT_EQ(doubleToString(GetParam().number), QString::fromLatin1(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Doubles, DoubleText,
    ::testing::Values(DoubleTextCase{2.0, "2.0"}, DoubleTextCase{0.1, "0.1"},
                      DoubleTextCase{-0.0, "-0.0"}, DoubleTextCase{0.35, "0.35"},
                      DoubleTextCase{1234.5, "1234.5"}, DoubleTextCase{1e21, "1e+21"},
                      DoubleTextCase{1e20, "100000000000000000000.0"},
                      DoubleTextCase{1.5e-7, "1.5e-7"}, DoubleTextCase{0.000001, "0.000001"},
                      DoubleTextCase{-2.5e300, "-2.5e+300"},
                      DoubleTextCase{std::numeric_limits<double>::quiet_NaN(), "NaN"},
                      DoubleTextCase{std::numeric_limits<double>::infinity(), "Infinity"},
                      DoubleTextCase{-std::numeric_limits<double>::infinity(), "-Infinity"}));

TEST(ValueText, NestedValuesAndDateTimes) {
    const MapRef map = Map::make({{"a", List::make(ElementType::any, {1, 2.5, nullptr, true})}});
    EXPECT_EQ(Value(map).toString(), QStringLiteral("{a: [1, 2.5, null, true]}"));
    EXPECT_EQ(Value(DateTime{1000, true}).toString(), QStringLiteral("1970-01-01 00:00:00.001Z"));
    EXPECT_EQ(Value(DateTime{-1500, true}).toString(),
              QStringLiteral("1969-12-31 23:59:59.998500Z"));
    EXPECT_EQ(Value(BigInt("-12345")).toString(), QStringLiteral("-12345"));
}

TEST(ArvexErrorText, PrefixesTheMessage) {
    EXPECT_EQ(ArvexError("x").toString(), QStringLiteral("ArvexError: x"));
    EXPECT_STREQ(ArvexError("x").what(), "ArvexError: x");
}

}  // namespace
}  // namespace arvex
