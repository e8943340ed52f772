/*
 * Tests IndexableSkipList, an ordered map keyed by Key whose nodes sit on levels chosen by
 * repeated bit draws. ScriptedBits feeds the list a fixed sequence of draws, so tests can put
 * nodes on exact levels and count the draws; other tests use seeded random bits. The tests cover
 * replacement in place, the order of mixed int and string keys, the level cap and growth of at
 * most one level per insert, level loss on removal, and values() reading the live list. Two model
 * tests check the list step by step against std::map. The second runs both for lists that keep
 * keys in nodes and for lists that read keys from their values.
 */
#include "index/indexable_skip_list.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <ranges>
#include <string>
#include <utility>
#include <vector>

namespace arvex {
namespace {

using IntList = IndexableSkipList<Key, int>;
using KeyList = IndexableSkipList<Key, Key>;

// values() must be a forward range and a view, so it can be held and walked more than once, as
// ValuesReadTheListWhenIterated and std::ranges::equal do.
static_assert(std::ranges::forward_range<decltype(std::declval<const IntList&>().values())>);
static_assert(std::ranges::view<decltype(std::declval<const IntList&>().values())>);

// Replays a script of level draws and counts every draw; past the script each draw is 1.
class ScriptedBits {
  public:
    // The lambda captures this, so the ScriptedBits must outlive any list that draws from it; each
    // call counts a draw and then pops the next scripted bit.
    IntList::BitSource source() {
        return [this] {
            ++draws;
            if (script_.empty()) {
                return 1;
            }
            const int bit = script_.front();
            script_.pop_front();
            return bit;
        };
    }
    // The draws that give `level`: one 0 per level, then a 1 unless the cap ends the draw.
    void queueLevel(int level) {
        // For example, queueLevel(2) appends 0, 0, 1, three draws in all.
        script_.insert(script_.end(), static_cast<std::size_t>(level), 0);
        if (level < IntList::maxLevels - 1) {
            script_.push_back(1);
        }
    }

    // Counts every draw, the ones past the script included, so tests can see that an operation
    // drew nothing.
    int draws = 0;

  private:
    std::deque<int> script_;
};

std::vector<int> valuesOf(const IntList& list) {
    return std::vector<int>(list.values().begin(), list.values().end());
}

std::vector<std::string> keysOf(const KeyList& list) {
    std::vector<std::string> keys;
    for (const Key& key : list.values()) {
        // describe puts string keys in quotes, which the expected strings in the ordering test
        // rely on.
        keys.push_back(describe(key));
    }
    return keys;
}

// An empty list still reports one level. Lookups by either key type and the removal of an absent
// key all return nothing.
TEST(SkipList, EmptyListFindsAndRemovesNothing) {
    IntList list;
    EXPECT_EQ(list.getNode(5), nullptr);
    EXPECT_EQ(list.getNode("a"), nullptr);
    EXPECT_EQ(list.remove(5), std::nullopt);
    EXPECT_EQ(list.levelCount(), 1);
    EXPECT_EQ(list.length(), 0u);
    EXPECT_TRUE(list.values().empty());
}

// Key 2 is scripted onto level 1, so the list has two levels. Replacing its value must return the
// old 20, keep the same node and draw no bits; otherwise the draw count would move.
TEST(SkipList, ReplacementKeepsTheNodeAndDrawsNothing) {
    ScriptedBits bits;
    IntList list(bits.source());
    bits.queueLevel(0);
    list.insert(1, 10);
    bits.queueLevel(1);
    list.insert(2, 20);
    bits.queueLevel(0);
    list.insert(3, 30);
    const auto* node = list.getNode(2);
    const int drawsBefore = bits.draws;

    EXPECT_EQ(list.insert(2, 21), 20);

    EXPECT_EQ(bits.draws, drawsBefore);
    EXPECT_EQ(list.length(), 3u);
    EXPECT_EQ(list.levelCount(), 2);
    EXPECT_EQ(list.getNode(2), node);
    EXPECT_EQ(node->value(), 21);
    EXPECT_EQ(valuesOf(list), (std::vector<int>{10, 21, 30}));
}

TEST(SkipList, MixedKeysIterateInKeyOrderWhateverTheInsertionOrder) {
    const std::vector<Key> keys{5, -3, "b", 10, "B", "10", "9", 0};
    // Ints come first in numeric order, then strings by character, so "10" sorts before "9" and
    // "B" before "b".
    const std::vector<std::string> expected{"-3",     "0",     "5",     "10",
                                            "\"10\"", "\"9\"", "\"B\"", "\"b\""};
    // Eight orders are tried: as listed, reversed and six shuffles from a fixed seed, so any
    // failing order can be reproduced.
    std::vector<std::vector<Key>> orders{keys, std::vector<Key>(keys.rbegin(), keys.rend())};
    std::mt19937 shuffler(7);
    for (int i = 0; i < 6; ++i) {
        orders.push_back(keys);
        std::ranges::shuffle(orders.back(), shuffler);
    }
    for (const auto& order : orders) {
        KeyList list;
        std::string trace;
        for (const Key& key : order) {
            EXPECT_EQ(list.insert(key, key), std::nullopt);
            trace += describe(key) + " ";
        }
        SCOPED_TRACE("inserted " + trace);
        EXPECT_EQ(keysOf(list), expected);
        EXPECT_EQ(list.length(), keys.size());
        for (const Key& key : keys) {
            ASSERT_NE(list.getNode(key), nullptr);
            EXPECT_EQ(list.getNode(key)->key(), key);
        }
    }
}

// With every draw 0, each insert draws the maximum, yet the list gains at most one level per
// insert. After n inserts it has min(n + 1, maxLevels) levels; after 5 inserts that is 6 levels
// and 60 draws. With every draw 1, each draw ends at once and the list keeps one level.
TEST(SkipList, LevelDrawStopsAtTheCapAndAddsAtMostOneLevelPerInsert) {
    struct DrawCase {
        const char* name;
        int bit;
        int drawsPerInsert;
    };
    const DrawCase cases[] = {{"always 0", 0, 12}, {"always 1", 1, 1}};
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        int draws = 0;
        IntList list([&] {
            ++draws;
            return c.bit;
        });
        for (int n = 1; n <= 30; ++n) {
            list.insert(n, n);
            const int expectedLevels = c.bit == 0 ? std::min(n + 1, IntList::maxLevels) : 1;
            ASSERT_EQ(list.levelCount(), expectedLevels) << "after " << n << " inserts";
            ASSERT_EQ(draws, n * c.drawsPerInsert);
        }
    }
}

// Uses the list's default bit source. Over 5000 inserts the level count never falls, never rises
// by more than one per insert and never passes maxLevels.
TEST(SkipList, RandomLevelsGrowOneAtATimeUpToTwelve) {
    IntList list;
    for (int n = 0; n < 5000; ++n) {
        const int before = list.levelCount();
        list.insert(n, n);
        ASSERT_GE(list.levelCount(), before);
        ASSERT_LE(list.levelCount(), before + 1);
        ASSERT_LE(list.levelCount(), IntList::maxLevels);
    }
}

TEST(SkipList, RemovalDropsOneLevelOnlyWhenTheTopLevelEmpties) {
    struct Removal {
        int key;
        int levelCountAfter;
    };
    struct Scenario {
        const char* name;
        std::vector<std::pair<int, int>> keyLevels;
        int levelCountBefore;
        std::vector<Removal> removals;
    };
    // In the first scenario keys 3 and 4 share the top level, so removing 3 keeps three levels and
    // removing 4 drops to two. In the second, removing 2 empties levels 1 and 2 together, yet only
    // one level goes. The third shows one level is the floor. In the fourth, key 1 draws level 5
    // on a one-level list and the list gets just two levels.
    const Scenario scenarios[] = {
        {"top level shared, then emptied",
         {{1, 0}, {2, 1}, {3, 2}, {4, 2}},
         3,
         {{3, 3}, {1, 3}, {4, 2}, {2, 1}}},
        {"lower level emptied first, still one level per removal",
         {{1, 1}, {2, 2}},
         3,
         {{1, 3}, {2, 2}}},
        {"a single level is never lost", {{1, 0}, {2, 0}}, 1, {{2, 1}, {1, 1}}},
        {"a drawn level above the top is cut to one more level",
         {{1, 5}, {2, 0}},
         2,
         {{1, 1}, {2, 1}}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        ScriptedBits bits;
        IntList list(bits.source());
        for (const auto& [key, level] : s.keyLevels) {
            bits.queueLevel(level);
            // Values are key * 10, so the value each removal returns shows which node it took.
            list.insert(key, key * 10);
        }
        ASSERT_EQ(list.levelCount(), s.levelCountBefore);
        for (const Removal& removal : s.removals) {
            EXPECT_EQ(list.remove(removal.key), removal.key * 10);
            EXPECT_EQ(list.levelCount(), removal.levelCountAfter)
                << "after removing " << removal.key;
        }
        EXPECT_EQ(list.length(), 0u);
        EXPECT_TRUE(list.values().empty());
    }
}

// Key 1 stays on level 1, so after 2 is removed the list keeps two levels. The second removal
// finds nothing and changes neither the length nor the levels.
TEST(SkipList, RemovingTwiceChangesNothingTheSecondTime) {
    ScriptedBits bits;
    IntList list(bits.source());
    bits.queueLevel(1);
    list.insert(1, 10);
    bits.queueLevel(1);
    list.insert(2, 20);
    bits.queueLevel(0);
    list.insert(3, 30);

    EXPECT_EQ(list.remove(2), 20);
    EXPECT_EQ(list.remove(2), std::nullopt);
    EXPECT_EQ(list.length(), 2u);
    EXPECT_EQ(list.levelCount(), 2);
    EXPECT_EQ(valuesOf(list), (std::vector<int>{10, 30}));
    EXPECT_EQ(list.getNode(2), nullptr);
}

TEST(SkipList, ValuesReadTheListWhenIterated) {
    IntList list;
    // The view is taken while the list is empty, yet each walk shows the inserts and the removal
    // made since, so it holds no copy of the values.
    const auto values = list.values();
    list.insert(2, 20);
    list.insert(1, 10);
    EXPECT_EQ(std::vector<int>(values.begin(), values.end()), (std::vector<int>{10, 20}));
    list.remove(1);
    EXPECT_EQ(std::vector<int>(values.begin(), values.end()), std::vector<int>{20});
}

// Keys that come after every key in the list, as box keys made from timestamps do, are linked
// in behind the last node of each level; removals of the last keys must leave that right.
TEST(SkipList, AscendingInsertsMixedWithRemovalsOfTheLastKeysStayInOrderAndFindable) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> bit(0, 1);
    std::uniform_int_distribution<int> percent(0, 99);
    // Level draws and step choices come from one seeded generator, so a run can be repeated
    // exactly.
    IntList list([&] { return bit(random); });
    std::map<std::int64_t, int> model;
    std::int64_t next = 0;
    for (int step = 0; step < 5000; ++step) {
        const int choice = percent(random);
        // An empty model forces an insert, since the other branches need a last key.
        if (choice < 60 || model.empty()) {
            // Keys rise by 1 to 3 at a time, leaving gaps that the final probes must find absent.
            next += 1 + percent(random) % 3;
            ASSERT_EQ(list.insert(next, step), std::nullopt);
            model[next] = step;
        } else if (choice < 80) {
            // The last key, sometimes several in a row.
            const auto last = std::prev(model.end());
            ASSERT_EQ(list.remove(last->first), last->second);
            model.erase(last);
        } else if (choice < 90) {
            // A key already present: replaced in place.
            const auto last = std::prev(model.end());
            ASSERT_EQ(list.insert(last->first, step), last->second);
            last->second = step;
        } else {
            // The random key may fall in a gap or on a removed key, so the expected result may be
            // nothing.
            const std::int64_t key = std::uniform_int_distribution<std::int64_t>(0, next)(random);
            const auto found = model.find(key);
            const std::optional<int> expected =
                found == model.end() ? std::nullopt : std::optional<int>(found->second);
            ASSERT_EQ(list.remove(key), expected);
            model.erase(key);
        }
        ASSERT_EQ(list.length(), model.size());
    }
    // Probes every key up to one past the largest ever inserted, so gaps and removed keys must all
    // be absent.
    for (std::int64_t key = 0; key <= next + 1; ++key) {
        const auto* node = list.getNode(key);
        ASSERT_EQ(node != nullptr, model.contains(key)) << "key " << key;
        if (node != nullptr) {
            ASSERT_EQ(node->value(), model.at(key));
        }
    }
    const auto modelValues = model | std::views::values;
    EXPECT_TRUE(std::ranges::equal(list.values(), modelValues));
    // Whatever the removals left of the levels, a new last key still goes in at the end.
    list.insert(next + 10, -1);
    EXPECT_EQ(valuesOf(list).back(), -1);
    EXPECT_NE(list.getNode(next + 10), nullptr);
}

// The model test runs on a list whose nodes keep their keys and on one whose nodes read them
// from their values, as the index's do.
struct NumberedEntry {
    Key key;
    int number;
};
using EntryRef = std::shared_ptr<const NumberedEntry>;
struct EntryKey {
    // Gives the list the key by reference into the entry, so the entry must outlive the node's use
    // of it; the shared_ptr value keeps it alive.
    const Key& operator()(const EntryRef& entry) const { return entry->key; }
};

// Each kind names a list type. make builds the stored value from a key and a number, and numberOf
// reads the number back, so both kinds compare against the same std::map<Key, int>.
struct KeysInNodes {
    using List = IntList;
    static int make(const Key& /*key*/, int number) { return number; }
    static int numberOf(int value) { return value; }
};
struct KeysInValues {
    using List = IndexableSkipList<Key, EntryRef, KeyComparator, EntryKey>;
    static EntryRef make(const Key& key, int number) {
        return std::make_shared<const NumberedEntry>(NumberedEntry{key, number});
    }
    static int numberOf(const EntryRef& value) { return value->number; }
};

template <class Kind>
class SkipListModel : public ::testing::Test {};
using ListKinds = ::testing::Types<KeysInNodes, KeysInValues>;
TYPED_TEST_SUITE(SkipListModel, ListKinds);

TYPED_TEST(SkipListModel, MatchesAnOrderedMapUnderRandomInsertsAndRemovals) {
    using Kind = TypeParam;
    struct KeyLess {
        // defaultKeyComparator returns a three-way int; testing it against 0 gives the strict
        // ordering std::map needs, so the model orders keys as the list does.
        bool operator()(const Key& a, const Key& b) const { return defaultKeyComparator(a, b) < 0; }
    };
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> bit(0, 1);
    typename Kind::List list([&] { return bit(random); });
    std::map<Key, int, KeyLess> model;
    std::uniform_int_distribution<int> keyNumber(-60, 60);
    std::uniform_int_distribution<int> percent(0, 99);
    const auto randomKey = [&]() -> Key {
        const int number = keyNumber(random);
        // Keys run from -60 to 60 as ints or strings. The same number in the two types gives two
        // distinct keys, and repeats are frequent.
        return bit(random) == 0 ? Key(number) : Key(QString::number(number));
    };
    const auto numbers = [](const auto& values) {
        std::vector<int> all;
        for (const auto& value : values) {
            all.push_back(Kind::numberOf(value));
        }
        return all;
    };
    const auto modelNumbers = [&] {
        const auto values = model | std::views::values;
        return std::vector<int>(values.begin(), values.end());
    };
    for (int step = 0; step < 20000; ++step) {
        const Key key = randomKey();
        // 60 percent of steps insert, the rest remove. An insert must return the replaced value
        // exactly when the model already held the key.
        if (percent(random) < 60) {
            const auto previous = model.find(key);
            const std::optional<int> expected =
                previous == model.end() ? std::nullopt : std::optional<int>(previous->second);
            const auto replaced = list.insert(key, Kind::make(key, step));
            ASSERT_EQ(replaced.has_value(), expected.has_value()) << "insert " << describe(key);
            if (replaced) {
                ASSERT_EQ(Kind::numberOf(*replaced), *expected) << "insert " << describe(key);
            }
            model[key] = step;
        } else {
            const auto removed = model.find(key);
            std::optional<int> expected;
            if (removed != model.end()) {
                expected = removed->second;
                model.erase(removed);
            }
            const auto taken = list.remove(key);
            ASSERT_EQ(taken.has_value(), expected.has_value()) << "remove " << describe(key);
            if (taken) {
                ASSERT_EQ(Kind::numberOf(*taken), *expected) << "remove " << describe(key);
            }
        }
        ASSERT_EQ(list.length(), model.size());
        const Key probe = randomKey();
        const auto* node = list.getNode(probe);
        ASSERT_EQ(node != nullptr, model.contains(probe));
        if (node != nullptr) {
            ASSERT_EQ(node->key(), probe);
            ASSERT_EQ(Kind::numberOf(node->value()), model.at(probe));
        }
        // firstNodeAfter must agree with upper_bound, the first key strictly greater than the
        // probe, or find nothing when there is none.
        const auto* after = list.firstNodeAfter(probe);
        const auto modelAfter = model.upper_bound(probe);
        ASSERT_EQ(after != nullptr, modelAfter != model.end()) << "after " << describe(probe);
        if (after != nullptr) {
            ASSERT_EQ(after->key(), modelAfter->first) << "after " << describe(probe);
        }
        // The full order is compared only every 250 steps and at the end; each step's probes check
        // single keys.
        if (step % 250 == 0) {
            ASSERT_EQ(numbers(list.values()), modelNumbers()) << "at step " << step;
        }
    }
    EXPECT_EQ(numbers(list.values()), modelNumbers());
}

}  // namespace
}  // namespace arvex
