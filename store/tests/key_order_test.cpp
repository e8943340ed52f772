#include "index/key_order.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace arvex {
namespace {

struct OrderCase {
    Key a;
    Key b;
    int expected;
};

TEST(DefaultKeyComparator, OrdersIntegersBeforeStringsAndStringsByCodeUnits) {
    const OrderCase cases[] = {
        {-3, 5, -1},
        {5, 5, 0},
        {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), -1},
        {4294967295LL, "0", -1},  // every integer before every string
        {1, "1", -1},             // different keys
        {"B", "a", -1},
        {"10", "9", -1},
        {"a", "ab", -1},  // a prefix first
        {"", "a", -1},
        {"a", "a", 0},
        // Code units, not code points: U+FFFF sorts after the surrogates of U+10000.
        {QString(QChar(0xFFFF)), QStringLiteral("\U00010000"), 1},
        {QStringLiteral("\u00e9"), QStringLiteral("z"), 1},
        // Longer keys, differing before, inside and after the first blocks of units.
        {"1704067260000_dry", "1704067260000_hot", -1},
        {"1704067260000_dry", "1704067260000_dry", 0},
        {"1704067260000", "1704067260000_dry", -1},
        {"abcd", "abcde", -1},
        {"abcdefgh", "abcdefgg", 1},
        {"abcdXfgh", "abcdYfgh", -1},
        {QStringLiteral("abc\u0100"), QStringLiteral("abc\u00ff"), 1},
        {QStringLiteral("abcdefg\uffff"), QStringLiteral("abcdefg\U00010000"), 1},
        {QStringLiteral("\u0100bcd"), QStringLiteral("\u00ffbcd"), 1},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(describe(c.a) + " vs " + describe(c.b));
        EXPECT_EQ(defaultKeyComparator(c.a, c.b), c.expected);
        EXPECT_EQ(defaultKeyComparator(c.b, c.a), -c.expected);
        EXPECT_EQ(KeyComparator{}(c.a, c.b), c.expected);
    }
}

}  // namespace
}  // namespace arvex
