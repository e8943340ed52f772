// Every value that a put accepts opens again, as the reader gives it back; every other value is
// refused before the box's index or its file changes.

#include "support/engine_fixture.h"
#include "support/error_message.h"
#include "support/run_task.h"
#include "support/same_content.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace arvex {
namespace {

using testing::runTask;
using testing::sameContent;

// The two ends of the int64 range serve twice: as date-time microseconds far beyond the stored
// limit, and as integers that the reader must saturate back to exactly.
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
// 2^53 is the largest power of two below which every integer has an exact float64, so 2^53 + 1 is
// the first integer that comes back changed, as 2^53.
constexpr std::int64_t kTwoTo53 = std::int64_t{1} << 53;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The stored date-times' limit, in microseconds.
constexpr std::int64_t kDateLimit = 8'640'000'000'000'000 * 1000;

// Puts a lone high surrogate U+D800, which has no valid UTF-8 form, in front of `after`;
// loneHigh("x") is the two UTF-16 units 0xD800 and 'x'.
QString loneHigh(const char* after) {
    return QChar(0xD800) + QString::fromUtf8(after);
}
// The form that loneHigh(after) takes once a stored value text is read back: U+FFFD stands where
// the lone surrogate was.
QString replaced(const char* after) {
    return QChar(0xFFFD) + QString::fromUtf8(after);
}

// `inner` inside `depth` general lists of one element.
Value inLists(std::size_t depth, Value inner) {
    // Each pass wraps the previous result, so depth 0 returns `inner` unchanged and depth 2 gives
    // a list holding a list holding `inner`.
    for (std::size_t level = 0; level < depth; ++level) {
        inner = List::make(ElementType::any, {inner});
    }
    return inner;
}

// `inner` inside `depth` maps of one entry.
Value inMaps(std::size_t depth, Value inner) {
    for (std::size_t level = 0; level < depth; ++level) {
        // Every level uses the same key "k", so each map holds exactly one entry.
        inner = Map::make({{"k", inner}});
    }
    return inner;
}

// A typed list is not a nesting level of its own; once it holds a null it comes back as a general
// list, which is a level.
ListRef integers(std::initializer_list<Value> items) {
    return List::make(ElementType::integer, items);
}

// An object that no adapter stores.
class Unstorable final : public Object {
  public:
    // The refusal message quotes this name, as the last case's expected "unknown type: Unstorable"
    // shows.
    std::string typeName() const override { return "Unstorable"; }
};

// One edge value and what is expected of it: `readBack` present means the put must succeed, absent
// means it must fail.
struct Case {
    const char* name;
    Value value;
    // What a reopened box gives back, or nothing when the put is refused.
    std::optional<Value> readBack;
    // Part of the refusal's message: the limit that the value breaks.
    const char* limit = "";
};

// `readBack` is taken from `value` before `value` is moved into the case, because a moved-from
// value cannot serve as the expectation.
Case kept(const char* name, Value value) {
    Value readBack = value;
    return {name, std::move(value), std::move(readBack)};
}
// For values that are accepted but altered by storage, such as a date-time rounded to the
// millisecond or an integer rounded to a float64.
Case keptAs(const char* name, Value value, Value readBack) {
    return {name, std::move(value), std::move(readBack)};
}
// `limit` is only matched as a substring of the error message, so a short distinctive part is
// enough.
Case refused(const char* name, Value value, const char* limit) {
    return {name, std::move(value), std::nullopt, limit};
}

std::vector<Case> edgeValues() {
    // Equals kDateLimit / 1000: the same limit, counted in milliseconds.
    const char* const dateLimit = "8640000000000000";
    // The cases walk both sides of this limit: 256 general lists are kept and 257 are refused, and
    // 128 maps inside 128 lists make 256 levels and are kept, while 129 maps make 257 and are
    // refused.
    const char* const nestingLimit = "256 levels";
    const char* const surrogate = "lone surrogate";
    // Keys that differ in memory but decode to one key are refused. For example, 2^53 + 1 and 2^53
    // both read back as 2^53, the double 9007199254740992.0 equals 2^53, and date-times of 1000 µs
    // and 1999 µs both round to 1000.
    const char* const mergedKeys = "read back as one";
    // Read back as `generalWithNull`, which adds a level of its own. Inside 255 lists that makes
    // 256 levels and is kept; inside 256 lists it makes 257 and is refused.
    const ListRef integersWithNull = integers({1, nullptr});
    const ListRef generalWithNull = List::make(ElementType::any, {1, nullptr});
    // Rounding towards the past means kDateLimit + 1 µs comes back as kDateLimit, and -kDateLimit
    // + 1 µs comes back as -kDateLimit. By the same rounding, -kDateLimit - 1 µs would reach
    // -kDateLimit - 1000, beyond the limit, so it is refused. The big integers count characters:
    // "9" and 254 nines make 255, "-1" and 253 zeros make 255.
    return {
        // Date-times are stored to the millisecond, rounded towards the past.
        kept("latest date-time", DateTime{kDateLimit, true}),
        keptAs("1 µs after the latest", DateTime{kDateLimit + 1, true}, DateTime{kDateLimit, true}),
        refused("1 ms after the latest", DateTime{kDateLimit + 1000, true}, dateLimit),
        kept("earliest date-time", DateTime{-kDateLimit, false}),
        keptAs("1 µs after the earliest", DateTime{-kDateLimit + 1, false},
               DateTime{-kDateLimit, false}),
        refused("1 µs before the earliest", DateTime{-kDateLimit - 1, false}, dateLimit),
        refused("1 ms before the earliest", DateTime{-kDateLimit - 1000, true}, dateLimit),
        refused("largest microseconds", DateTime{kInt64Max, true}, dateLimit),
        refused("smallest microseconds", DateTime{kInt64Min, false}, dateLimit),
        kept("latest without zone", DateTimeWithoutTZ(kDateLimit)),
        refused("far before the earliest, without zone",
                DateTimeWithoutTZ(-9'000'000'000'000'000'000), dateLimit),
        refused("1 ms after the latest, without zone", DateTimeWithoutTZ(kDateLimit + 1000),
                dateLimit),
        refused("in a list", List::make(ElementType::any, {1, DateTime{-kDateLimit - 1, true}}),
                dateLimit),
        refused("as a map's value", Map::make({{"at", DateTimeWithoutTZ(kInt64Max)}}), dateLimit),
        refused("as a map's key", Map::make({{DateTime{kInt64Min, true}, 1}}), dateLimit),

        // Integers are stored as the nearest float64; the reader saturates at the int64 range.
        kept("largest integer", kInt64Max),
        kept("smallest integer", kInt64Min),
        kept("2^53", kTwoTo53),
        keptAs("2^53 + 1", kTwoTo53 + 1, kTwoTo53),
        keptAs("-(2^53 + 1)", -kTwoTo53 - 1, -kTwoTo53),
        keptAs("integer list of the extremes", integers({kInt64Min, kInt64Max, kTwoTo53 + 1}),
               integers({kInt64Min, kInt64Max, kTwoTo53})),
        kept("NaN", std::numeric_limits<double>::quiet_NaN()),
        kept("infinity", kInfinity),
        kept("minus infinity", -kInfinity),
        kept("double list of non-finite numbers",
             List::make(ElementType::floating,
                        {kInfinity, -kInfinity, std::numeric_limits<double>::quiet_NaN()})),

        // A big integer's notation holds at most 255 characters, a minus sign included.
        kept("big integer of 255 digits", BigInt("9" + std::string(254, '9'))),
        kept("negative big integer of 255 characters", BigInt("-1" + std::string(253, '0'))),
        refused("big integer of 256 digits", BigInt("1" + std::string(255, '0')), "255"),
        refused("negative big integer of 256 characters", BigInt("-1" + std::string(254, '0')),
                "255"),

        // Texts stored as values keep U+FFFD for a lone surrogate; map keys refuse it.
        keptAs("text with a lone surrogate", loneHigh("x"), replaced("x")),
        keptAs("text list with a lone surrogate", List::make(ElementType::string, {loneHigh("")}),
               List::make(ElementType::string, {replaced("")})),
        keptAs("map value with a lone surrogate", Map::make({{"t", loneHigh("y")}}),
               Map::make({{"t", replaced("y")}})),
        kept("map key with a surrogate pair", Map::make({{QStringLiteral("\U0001F600"), 1}})),
        refused("map keys that would be one", Map::make({{loneHigh("x"), 1}, {replaced("x"), 2}}),
                surrogate),
        refused("lone low surrogate in a map key", Map::make({{u'k' + QString(QChar(0xDC00)), 1}}),
                surrogate),
        refused("map key deep inside", inLists(3, inMaps(2, Map::make({{loneHigh(""), 1}}))),
                surrogate),

        // Map keys must stay apart when they are read back.
        keptAs("integer key beyond 2^53", Map::make({{kTwoTo53 + 1, "a"}}),
               Map::make({{kTwoTo53, "a"}})),
        refused("integer keys that would be one", Map::make({{kTwoTo53 + 1, "a"}, {kTwoTo53, "b"}}),
                mergedKeys),
        refused("integer and double keys that would be one",
                Map::make({{1.5, 0}, {9007199254740992.0, "a"}, {kTwoTo53 + 1, "b"}}), mergedKeys),
        keptAs("date-time key with microseconds", Map::make({{DateTime{1500, false}, 1}}),
               Map::make({{DateTime{1000, false}, 1}})),
        refused("date-time keys in one millisecond",
                inLists(2, Map::make({{DateTime{1000, true}, 1}, {DateTime{1999, true}, 2}})),
                mergedKeys),
        kept("date-time keys of both kinds",
             Map::make({{DateTime{1000, false}, 1}, {DateTimeWithoutTZ(1000), 2}})),

        // A map holds each key once, in memory as after a reopen.
        kept("map whose key was set twice",
             [] {
                 const MapRef map = Map::make({{"a", 1}, {"b", 2}});
                 // Overwrites "a" after the map is made; the expected read-back is the map itself,
                 // so the stored form must carry "a" only once, with its new value.
                 map->set("a", 3);
                 return map;
             }()),
        kept("map made with a key twice", Map::make({{"a", 1}, {"b", 2}, {"a", 3}})),
        kept("map on the keys of another",
             Map::make(Map::make({{"a", 1}, {"b", 2}})->keys(), Map::Values{3, 4})),

        // Only general lists and maps count as levels, as the reader counts them.
        kept("255 lists", inLists(255, 1)),
        kept("256 lists", inLists(256, 1)),
        refused("257 lists", inLists(257, 1), nestingLimit),
        kept("256 maps", inMaps(256, "leaf")),
        refused("257 maps", inMaps(257, "leaf"), nestingLimit),
        kept("128 maps in 128 lists", inLists(128, inMaps(128, true))),
        refused("129 maps in 128 lists", inLists(128, inMaps(129, true)), nestingLimit),
        kept("integer list in 256 lists", inLists(256, integers({1, 2}))),
        kept("text list in 256 maps", inMaps(256, List::make(ElementType::string, {"s"}))),
        keptAs("integer list with null in 255 lists", inLists(255, integersWithNull),
               inLists(255, generalWithNull)),
        refused("integer list with null in 256 lists", inLists(256, integersWithNull),
                nestingLimit),

        refused("object that no adapter stores",
                Map::make({{"o", ObjectRef(std::make_shared<Unstorable>())}}),
                "unknown type: Unstorable"),
    };
}

// Each test gets a fresh engine on its own temporary box directory.
class StoredValueLimits : public testing::EngineTest {};

TEST_F(StoredValueLimits, AcceptedValuesOpenAgainAndOthersLeaveTheBoxAsItWas) {
    // An earlier entry lets every accepted put and reopen be checked for leaving other entries
    // intact.
    std::shared_ptr<Box> box = open("edges");
    runTask(box->put("before", "kept"));
    // A fresh integer key per case (1, 2, …), so no case overwrites another's entry.
    int key = 0;
    for (const Case& edge : edgeValues()) {
        SCOPED_TRACE(edge.name);
        ++key;
        // The entry count and the file's bytes are captured before the put, so a refusal can be
        // checked to leave both exactly as they were.
        const std::size_t length = box->length();
        const QByteArray file = content(boxFile("edges"));
        // The put's task is created but not yet run to completion, which lets the refused branch
        // look at the box between the call and its result.
        QCoro::Task<> putting = box->put(key, edge.value);
        if (!edge.readBack) {
            // Refused before the index took it: not even a read right after the put sees it.
            EXPECT_TRUE(box->get(key).isNull());
            // Running the task must throw an ArvexError; messageOf fails the test when none is
            // thrown.
            const QString message = testing::messageOf([&] { runTask(std::move(putting)); });
            EXPECT_TRUE(message.contains(QLatin1StringView(edge.limit))) << message.toStdString();
            EXPECT_TRUE(box->get(key).isNull());
            EXPECT_EQ(box->length(), length);
            EXPECT_EQ(content(boxFile("edges")), file);
            continue;
        }
        // The box is reopened after the put completes, so the check sees what the reader decodes
        // from the file, not the value still held in memory.
        runTask(std::move(putting));
        box = reopen(box);
        // Printing is capped at 200 characters because the deeply nested values print very long.
        EXPECT_TRUE(sameContent(box->get(key), *edge.readBack))
            << box->get(key).toString().left(200).toStdString();
        EXPECT_EQ(box->get("before"), Value("kept"));
    }
}

}  // namespace
}  // namespace arvex
