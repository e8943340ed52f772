// The dashboard's margins through the records: the logs after a moment in time order, their
// margins read when asked for.

#include "records/logged_margins.h"
#include "app_boxes_test.h"

#include "arvex/arvex.h"
#include "records/type_error.h"
#include "run_task.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tavrel {
namespace {

using arvex::testing::runTask;

// Adds helpers that store raw values in logs_ and read back the times a LoggedMargins holds.
class LoggedMarginsTest : public testing::AppBoxesTest {
  protected:
    // Waits for the write to finish, so savedAfter sees it.
    void put(const char* key, const arvex::Value& log) {
        runTask(logs_->put(QString::fromUtf8(key), log));
    }

    // Collects every entry's ts in order, so one comparison checks both the selection and the
    // sort.
    static std::vector<std::int64_t> timesOf(const LoggedMargins& margins) {
        std::vector<std::int64_t> times;
        for (std::size_t index = 0; index < margins.size(); ++index) {
            times.push_back(margins.ts(index));
        }
        return times;
    }
};

TEST_F(LoggedMarginsTest, LogsStrictlyAfterTheMomentComeInTimeOrderWithTheirMargins) {
    // Key order differs from time order, so the order checked below comes from ts and not from the
    // keys.
    put("a", arvex::Map::make({{"ts", 30}, {"gm", 0.3}, {"om", 0.1}}));
    put("b", arvex::Map::make({{"ts", 10}, {"gm", 0.1}, {"om", 1}}));
    put("c", arvex::Map::make({{"ts", 20}, {"gm", nullptr}}));
    put("d", arvex::Map::make({{"ts", 5}, {"gm", 0.9}, {"om", 0.9}}));
    // No time counts as the epoch.
    put("e", nullptr);
    put("f", arvex::Map::make({{"gm", 0.5}}));

    // Strictly after 5: d at 5 and the two logs without a time drop out; b, c and a remain, sorted
    // to 10, 20, 30.
    const LoggedMargins margins = LoggedMargins::savedAfter(5);
    EXPECT_EQ(timesOf(margins), (std::vector<std::int64_t>{10, 20, 30}));
    EXPECT_EQ(margins.grossMargin(0), 0.1);
    // An om stored as the integer 1 reads as 1.0.
    EXPECT_EQ(margins.operatingMargin(0), 1.0);
    // A null gm and a missing om both read as 0.
    EXPECT_EQ(margins.grossMargin(1), 0);
    EXPECT_EQ(margins.operatingMargin(1), 0);
    EXPECT_EQ(margins.grossMargin(2), 0.3);
    // An index past the end throws instead of reading beyond the entries.
    EXPECT_THROW(margins.ts(3), std::out_of_range);

    // At -1 the two logs without a time come in as 0, first in the order.
    EXPECT_EQ(timesOf(LoggedMargins::savedAfter(-1)),
              (std::vector<std::int64_t>{0, 0, 5, 10, 20, 30}));
    // Nothing lies strictly after the latest time, 30.
    EXPECT_EQ(LoggedMargins::savedAfter(30).size(), 0u);
}

// A margin of another kind fails only when it is read: the logs before it are there.
TEST_F(LoggedMarginsTest, MarginOfAnotherKindIsATypeErrorWhenRead) {
    put("a", arvex::Map::make({{"ts", 1}, {"gm", 0.2}, {"om", 0.1}}));
    put("b", arvex::Map::make({{"ts", 2}, {"gm", "high"}, {"om", true}}));

    const LoggedMargins margins = LoggedMargins::savedAfter(0);
    ASSERT_EQ(margins.size(), 2u);
    EXPECT_EQ(margins.grossMargin(0), 0.2);
    EXPECT_THROW(margins.grossMargin(1), TypeError);
    EXPECT_THROW(margins.operatingMargin(1), TypeError);
}

TEST_F(LoggedMarginsTest, LogOfAnotherShapeOrTimeIsATypeError) {
    // A text instead of a map, a key that is not text, a time given as text and a time that is not
    // whole. Each is stored in turn as log "x", and savedAfter throws at once, unlike a bad
    // margin, which fails only when read.
    const arvex::Value broken[] = {
        "log",
        arvex::Map::make({{"ts", 1}, {7, 0.1}}),
        arvex::Map::make({{"ts", "yesterday"}}),
        arvex::Map::make({{"ts", 1.5}}),
    };
    for (const arvex::Value& log : broken) {
        SCOPED_TRACE(log.toString().toStdString());
        put("x", log);
        EXPECT_THROW(LoggedMargins::savedAfter(0), TypeError);
    }
}

}  // namespace
}  // namespace tavrel
