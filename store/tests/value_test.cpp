/*
 * Tests Value equality and hashing across kinds, and the ordered Map. For the map they check that
 * an integer and an equal double are one key, that add refuses held keys, that copies are
 * independent, that a failed allocation leaves the map as it was, where repeated keys go, and that
 * shared key sets are frozen. The rest cover text for doubles and date-times, a byte list refusing
 * other kinds, and ArvexError's message. Several map tests run at a small and a larger size so
 * that lookups both below and past the linear search limit are used.
 */
#include "arvex/value.h"
#include "arvex/arvex_error.h"
#include "arvex/key.h"
#include "support/failing_allocation.h"
#include "support/named_case.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

namespace arvex {
namespace {

// NaN equals NaN, 0.0 equals -0.0 with the same hash, and a literal equals a QString. Date-times
// differ by their flag, and a DateTimeWithoutTZ differs from a DateTime with the same count.
TEST(ValueEquality, ScalarsCompareByValueAndKind) {
    EXPECT_EQ(Value(2), Value(2));
    EXPECT_EQ(Value(std::nan("")), Value(std::nan("")));
    EXPECT_EQ(Value(0.0), Value(-0.0));
    EXPECT_EQ(hashValue(Value(0.0)), hashValue(Value(-0.0)));
    EXPECT_EQ(Value("a"), Value(QStringLiteral("a")));
    EXPECT_EQ(Value(BigInt("-12345")), Value(BigInt(-12345)));
    EXPECT_NE(Value(DateTime{1000, true}), Value(DateTime{1000, false}));
    EXPECT_NE(Value(DateTime{1000, false}), Value(DateTimeWithoutTZ(1000)));
    EXPECT_EQ(Value(), Value(nullptr));
}

TEST(ValueEquality, NumbersCompareByValueWhetherIntegerOrDouble) {
    struct Case {
        Value integer;
        Value number;
        bool equal;
    };
    // Equality is exact, not through a cast: 2^53+1 is not 2^53 as a double, int64 max (2^63-1) is
    // not 2^63, but int64 min is exactly -2^63, so it is equal.
    const Case cases[] = {
        {1, 1.0, true},
        {0, -0.0, true},
        {-7, -7.0, true},
        {std::int64_t{9007199254740993}, 9007199254740992.0, false},
        {std::numeric_limits<std::int64_t>::max(), 9223372036854775808.0, false},
        {std::numeric_limits<std::int64_t>::min(), -9223372036854775808.0, true},
        {1, 1.5, false},
        {0, std::nan(""), false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE((entry.integer.toString() + QStringLiteral(" and ") + entry.number.toString())
                         .toStdString());
        // Both orders are checked, so equality must be symmetric across integer and double.
        EXPECT_EQ(entry.integer == entry.number, entry.equal);
        EXPECT_EQ(entry.number == entry.integer, entry.equal);
        // Hashes are compared only for equal pairs, because equal values must hash alike while
        // unequal ones may collide.
        if (entry.equal) {
            EXPECT_EQ(hashValue(entry.integer), hashValue(entry.number));
        }
    }
    // A number never equals a bool or a string, even with the same meaning.
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value(1), Value("1"));
}

TEST(OrderedMap, IntegerAndEqualDoubleAreOneKey) {
    // Past the linear search too, where the keys are hashed.
    for (const int size : {1, 40}) {
        SCOPED_TRACE(size);
        Map map;
        for (int i = 0; i < size; ++i) {
            // Filler keys start at 100, so none of them equals the key 1 set below.
            map.set(i + 100, i);
        }
        map.set(1, "first");
        // 1.0 finds the key 1, so it replaces that key's value in place and adds no entry.
        map.set(1.0, "later");
        ASSERT_EQ(map.size(), static_cast<std::size_t>(size) + 1);
        EXPECT_EQ(map.entries().back(), Map::Entry(1, "later"));
        // The key keeps the kind it was first set with, an integer.
        EXPECT_TRUE(map.entries().back().first.holds<std::int64_t>());
        EXPECT_EQ(*map.find(1.0), Value("later"));
    }
}

// A map holds each key once, as a box gives it back: `add` refuses a key that the map holds,
// also as an equal key of another kind and in keys shared with another map, below the linear
// search limit and past it, and leaves the map as it was.
TEST(OrderedMap, AddRefusesAKeyThatTheMapHolds) {
    for (const int size : {1, 40}) {
        SCOPED_TRACE(size);
        MapRef map = Map::make();
        for (int i = 0; i < size; ++i) {
            map->add(i + 100, i);
        }
        map->add("a", "first");
        // sharing uses map's own key set with a true for each key.
        const MapRef sharing = Map::make(map->keys(), Map::Values(map->size(), Value(true)));
        for (const MapRef& target : {map, sharing}) {
            // 100.0 is refused as well, since it equals the integer key 100.
            for (const Value& again : {Value("a"), Value(100), Value(100.0)}) {
                SCOPED_TRACE(again.toString().toStdString());
                EXPECT_THROW(target->add(again, "second"), std::invalid_argument);
                // A refused add leaves the size as it was, in the original and in the sharing map
                // alike.
                EXPECT_EQ(target->size(), static_cast<std::size_t>(size) + 1);
            }
        }
        EXPECT_EQ(*map->find("a"), Value("first"));
        EXPECT_EQ(*map->find(100), Value(0));
        // Adding to map after sharing was built must not show up in sharing.
        map->add("b", 2);
        EXPECT_EQ(map->entries().back(), Map::Entry("b", 2));
        EXPECT_EQ(sharing->find("b"), nullptr);
    }
}

TEST(OrderedMap, ACopyChangesApartFromItsOriginal) {
    // Past the linear search too, where the keys are hashed.
    for (const int size : {2, 40}) {
        SCOPED_TRACE(size);
        Map original;
        for (int i = 0; i < size; ++i) {
            original.set(i, i);
        }
        // The copy and the original must diverge after this, both in the values of existing keys
        // and in keys added to either.
        Map copy = original;
        copy.set(0, "changed");
        copy.set("new", 1);
        original.set("other", 2);
        EXPECT_EQ(*original.find(0), Value(0));
        EXPECT_EQ(original.find("new"), nullptr);
        // keyAt follows insertion order, so the key added last is at the end.
        EXPECT_EQ(original.keyAt(original.size() - 1), Value("other"));
        EXPECT_EQ(*copy.find(0), Value("changed"));
        EXPECT_EQ(copy.find("other"), nullptr);
        EXPECT_EQ(copy.size(), static_cast<std::size_t>(size) + 1);
    }
}

// Memory that runs out part way through adding a key leaves the map as it was: below the
// linear search limit, where the keys get their index, and once they have it.
TEST(OrderedMap, AddingAKeyWhenMemoryRunsOutLeavesTheMapAsItWas) {
    for (const int size : {3, 16, 32}) {
        // Each round rebuilds the map and lets one more allocation pass; the loop ends once set
        // completes with no failure.
        for (int allocationsToPass = 0;; ++allocationsToPass) {
            SCOPED_TRACE(::testing::Message()
                         << size << " keys, failing after " << allocationsToPass << " allocations");
            Map map;
            for (int i = 0; i < size; ++i) {
                map.set(i, i);
            }
            const Value added("added");
            bool threw = false;
            bool failed = false;
            {
                const arvex::testing::FailingAllocation failing(allocationsToPass);
                try {
                    map.set(added, -1);
                } catch (const std::bad_alloc&) {
                    threw = true;
                }
                failed = failing.failed();
            }
            // A bad_alloc escapes exactly when an allocation was failed; none is swallowed, and
            // none is thrown without a failure.
            EXPECT_EQ(threw, failed);
            if (!failed) {
                break;
            }
            // The map is unchanged: same size, no added key, and each key in its place and found
            // with its value.
            EXPECT_EQ(map.size(), static_cast<std::size_t>(size));
            EXPECT_EQ(map.find(added), nullptr);
            for (int i = 0; i < size; ++i) {
                EXPECT_EQ(map.keyAt(static_cast<std::size_t>(i)), Value(i));
                const Value* const found = map.find(i);
                EXPECT_TRUE(found != nullptr && *found == Value(i)) << "key " << i;
            }
            // The map still works after the failure: a later set lands at the end, and the failed
            // key stays absent.
            map.set("later", 1);
            EXPECT_EQ(map.entries().back(), Map::Entry("later", 1));
            EXPECT_EQ(map.find(added), nullptr);
        }
    }
}

TEST(ValueEquality, ListsAndMapsCompareByIdentity) {
    const ListRef list = List::make(ElementType::integer, {1, 2});
    // Lists and maps are equal only as the same object; equal contents in separate objects are not
    // equal.
    EXPECT_EQ(Value(list), Value(list));
    EXPECT_NE(Value(list), Value(List::make(ElementType::integer, {1, 2})));
    const MapRef map = Map::make({{"a", 1}});
    EXPECT_EQ(Value(map), Value(map));
    EXPECT_NE(Value(map), Value(Map::make({{"a", 1}})));
}

TEST(ValueInstance, DateTimeWithoutZoneIsADateTime) {
    const Value withoutZone = DateTimeWithoutTZ(5);
    // A DateTimeWithoutTZ counts as a DateTime, but not the reverse, and its runtimeType is the
    // derived type.
    EXPECT_TRUE(withoutZone.isInstanceOf<DateTime>());
    EXPECT_TRUE(withoutZone.isInstanceOf<DateTimeWithoutTZ>());
    EXPECT_FALSE(Value(DateTime{5, true}).isInstanceOf<DateTimeWithoutTZ>());
    EXPECT_TRUE(Value(3).isInstanceOf<Value>());
    EXPECT_EQ(withoutZone.runtimeType(), std::type_index(typeid(DateTimeWithoutTZ)));
}

TEST(TypedList, RefusesElementsOfAnotherKind) {
    const ListRef bytes = List::make(ElementType::byte);
    // 256 is past the byte range and "x" is not a number, so both are refused; a null is accepted.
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
    // Setting key 3 again replaces its value at index 3; the new key "x" goes to the end, making
    // 41 entries.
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

struct DoubleTextCase : testing::NamedCase {
    double number;
    const char* text;
};

class DoubleText : public ::testing::TestWithParam<DoubleTextCase> {};

// Text is the shortest that reads back as the same double; whole numbers keep ".0".
TEST_P(DoubleText, IsShortestRoundTripInScriptLayout) {
    EXPECT_EQ(doubleToString(GetParam().number), QString::fromLatin1(GetParam().text));
}

// The plain form runs from 0.000001 up to 1e20; 1e21 and 1.5e-7 switch to an exponent with an
// explicit sign.
INSTANTIATE_TEST_SUITE_P(
    Doubles, DoubleText,
    ::testing::Values(
        DoubleTextCase{"WholeKeepsItsPoint", 2.0, "2.0"},
        DoubleTextCase{"ShortestOfOneTenth", 0.1, "0.1"},
        DoubleTextCase{"NegativeZero", -0.0, "-0.0"},
        DoubleTextCase{"ShortestOfTwoDecimals", 0.35, "0.35"},
        DoubleTextCase{"IntegerPartAndFraction", 1234.5, "1234.5"},
        DoubleTextCase{"ExponentFromOneE21", 1e21, "1e+21"},
        DoubleTextCase{"LargestPlain", 1e20, "100000000000000000000.0"},
        DoubleTextCase{"ExponentBelowOneMillionth", 1.5e-7, "1.5e-7"},
        DoubleTextCase{"SmallestPlain", 0.000001, "0.000001"},
        DoubleTextCase{"NegativeWithLargeExponent", -2.5e300, "-2.5e+300"},
        DoubleTextCase{"NaN", std::numeric_limits<double>::quiet_NaN(), "NaN"},
        DoubleTextCase{"Infinity", std::numeric_limits<double>::infinity(), "Infinity"},
        DoubleTextCase{"MinusInfinity", -std::numeric_limits<double>::infinity(), "-Infinity"}),
    testing::caseName);

TEST(ValueText, NestedValuesAndDateTimes) {
    const MapRef map = Map::make({{"a", List::make(ElementType::any, {1, 2.5, nullptr, true})}});
    EXPECT_EQ(Value(map).toString(), QStringLiteral("{a: [1, 2.5, null, true]}"));
    // Date-times are microsecond counts: 1000 prints as .001. -1500 is 1.5 ms before the epoch, so
    // it prints as 23:59:59.998500, with six digits when the count is not whole milliseconds.
    EXPECT_EQ(Value(DateTime{1000, true}).toString(), QStringLiteral("1970-01-01 00:00:00.001Z"));
    EXPECT_EQ(Value(DateTime{-1500, true}).toString(),
              QStringLiteral("1969-12-31 23:59:59.998500Z"));
    EXPECT_EQ(Value(BigInt("-12345")).toString(), QStringLiteral("-12345"));
}

TEST(ValueText, DateTimesAcrossTheWholeStoredRange) {
    struct Case {
        std::int64_t milliseconds;
        const char* text;
    };
    // Millisecond counts turned into microseconds below; the cases include both ends of the range,
    // a leap day, and years 0000 and -0001, so year zero exists and negative years take a sign.
    const Case cases[] = {
        {8'640'000'000'000'000, "275760-09-13 00:00:00.000Z"},
        {-8'640'000'000'000'000, "-271821-04-20 00:00:00.000Z"},
        {253'402'300'799'999, "9999-12-31 23:59:59.999Z"},
        {951'782'400'000, "2000-02-29 00:00:00.000Z"},
        {-62'135'596'800'001, "0000-12-31 23:59:59.999Z"},
        {-62'198'755'200'000, "-0001-01-01 00:00:00.000Z"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.milliseconds);
        EXPECT_EQ(Value(DateTime{entry.milliseconds * 1000, true}).toString(),
                  QString::fromLatin1(entry.text));
    }
}

// The calendar reaches beyond the stored range to every microsecond count, in UTC and in a
// local zone, without overflowing on the way.
TEST(ValueText, DateTimesAtTheEndsOfTheMicrosecondRange) {
    // The previous TZ is saved so that it can be restored at the end for later tests.
    const char* const savedZone = std::getenv("TZ");
    const std::string previousZone = savedZone != nullptr ? savedZone : "";
    // JST-9 is nine hours ahead of UTC, and tzset makes local-time conversion use it.
    ASSERT_EQ(::setenv("TZ", "JST-9", 1), 0);
    ::tzset();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    // Local forms are nine hours after the UTC ones: 04:00:54 becomes 13:00:54, and 19:59:05
    // becomes 04:59:05 on the next day; DateTimeWithoutTZ prints in local time as well, with no Z.
    const struct {
        Value dateTime;
        const char* text;
    } cases[] = {
        {DateTime{kMax, true}, "294247-01-10 04:00:54.775807Z"},
        {DateTime{kMin, true}, "-290308-12-21 19:59:05.224192Z"},
        {DateTime{kMax, false}, "294247-01-10 13:00:54.775807"},
        {DateTimeWithoutTZ(kMin), "-290308-12-22 04:59:05.224192"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.dateTime.toString(), QString::fromLatin1(c.text));
    }
    // Restores or removes TZ, then calls tzset so the former zone is used again.
    if (savedZone != nullptr) {
        ::setenv("TZ", previousZone.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

// True only if keys() on a const map hands out something whose add compiles.
template <class SomeMap>
constexpr bool keysChangeFromOutside = requires(const SomeMap& map) {
    map.keys()->add(Value("evil"));
};

// Keys that a map hands out are frozen: a map that adds a key to them copies them first, so
// every map that shares them keeps its own.
TEST(SharedMapKeys, KeysHandedOutNeverChange) {
    // Checked at compile time: keys() gives no way to add a key from outside a map.
    static_assert(!keysChangeFromOutside<Map>, "only a map changes its keys");
    const MapRef first = Map::make({{"ts", 1}, {"gm", 0.5}});
    const auto keys = first->keys();
    // second shares first's key set but holds its own values, 2 and 0.75.
    const MapRef second = Map::make(keys, Map::Values{2, 0.75});
    first->set("added", true);
    second->set("gm", 1.5);

    // The key set handed out still has two keys after first added a third.
    EXPECT_EQ(keys->size(), 2u);
    EXPECT_EQ(first->size(), 3u);
    EXPECT_EQ(*first->find("added"), Value(true));
    EXPECT_EQ(*first->find("gm"), Value(0.5));
    ASSERT_EQ(second->size(), 2u);
    EXPECT_EQ(second->find("added"), nullptr);
    EXPECT_EQ(*second->find("ts"), Value(2));
    EXPECT_EQ(*second->find("gm"), Value(1.5));
}

TEST(SharedMapKeys, MakeNeedsOneValuePerKey) {
    const MapRef record = Map::make({{"ts", 1}, {"gm", 0.5}});
    const struct {
        const char* name;
        std::shared_ptr<const MapKeys> keys;
        Map::Values values;
    } refused[] = {
        {"fewer values", record->keys(), Map::Values{1}},
        {"more values", record->keys(), Map::Values{1, 2, 3}},
        {"values without keys", nullptr, Map::Values{1}},
    };
    // Each of these pairs is refused: values must match keys one for one, and null keys allow no
    // values.
    for (const auto& c : refused) {
        EXPECT_THROW(Map::make(c.keys, c.values), std::invalid_argument) << c.name;
    }
    // Null keys with no values make an empty map.
    EXPECT_TRUE(Map::make(nullptr, {})->empty());
    // Values pair with keys by position, so "gm", the second key, gets 4.
    EXPECT_EQ(*Map::make(record->keys(), Map::Values{3, 4})->find("gm"), Value(4));
}

TEST(ArvexErrorText, PrefixesTheMessage) {
    // toString and what() both prefix the message with "ArvexError: ".
    EXPECT_EQ(ArvexError("x").toString(), QStringLiteral("ArvexError: x"));
    EXPECT_STREQ(ArvexError("x").what(), "ArvexError: x");
}

}  // namespace
}  // namespace arvex
