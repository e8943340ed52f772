// The CSV rows of the advice logs through the records: the header, then a row of cells for each
// log in key order, made from the logs as the box held them when the rows were taken.

#include "records/advice_log_csv_rows.h"
#include "app_boxes_test.h"

#include "arvex/arvex.h"
#include "qstring_printer.h"
#include "records/type_error.h"
#include "run_task.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace tavrel {
namespace {

using arvex::testing::runTask;
using Cells = std::vector<QString>;

class AdviceLogCsvRowsTest : public testing::AppBoxesTest {};

TEST_F(AdviceLogCsvRowsTest, HeaderThenOneRowOfCellsPerLogInKeyOrder) {
    runTask(logs_->put(
        QStringLiteral("b"),
        arvex::Map::make(
            {{"note", "急, \"x\""}, {"ts", 2}, {"gm", 0.4}, {"om", nullptr}, {"sales", 1e21}})));
    runTask(logs_->put(QStringLiteral("a"), arvex::Map::make({{"ts", 1}, {"cogs", true}})));
    runTask(logs_->put(QStringLiteral("c"), nullptr));

    const AdviceLogCsvRows rows = AdviceLogCsvRows::ofStoredLogs();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.cells(0),
              (Cells{"ts", "sales", "cogs", "labor", "expense", "gm", "om", "note"}));
    EXPECT_EQ(rows.cells(1), (Cells{"1", "", "true", "", "", "", "", ""}));
    EXPECT_EQ(rows.cells(2), (Cells{"2", "1e+21", "", "", "", "0.4", "", "急, \"x\""}));
    EXPECT_EQ(rows.cells(3), Cells(8));
    EXPECT_THROW(rows.cells(4), std::out_of_range);
    // Rows taken of nothing have not even the header.
    EXPECT_EQ(AdviceLogCsvRows().size(), 0u);
    EXPECT_THROW(AdviceLogCsvRows().cells(0), std::out_of_range);
    EXPECT_THROW(AdviceLogCsvRows().cells(1), std::out_of_range);
}

TEST_F(AdviceLogCsvRowsTest, RowsShowTheLogsAsTheyWereWhenTaken) {
    runTask(logs_->put(QStringLiteral("a"), arvex::Map::make({{"ts", 1}})));
    const AdviceLogCsvRows rows = AdviceLogCsvRows::ofStoredLogs();
    runTask(logs_->put(QStringLiteral("a"), arvex::Map::make({{"ts", 2}})));
    runTask(logs_->put(QStringLiteral("b"), arvex::Map::make({{"ts", 3}})));

    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.cells(1)[0], QStringLiteral("1"));
}

// Every log's shape is checked when the rows are taken, before any row is shown.
TEST_F(AdviceLogCsvRowsTest, LogOfAnotherShapeFailsTheRowsAtOnce) {
    runTask(logs_->put(QStringLiteral("a"), arvex::Map::make({{"ts", 1}})));
    for (const arvex::Value& log :
         {arvex::Value("log"), arvex::Value(arvex::Map::make({{1, 2}}))}) {
        SCOPED_TRACE(log.toString().toStdString());
        runTask(logs_->put(QStringLiteral("z"), log));
        EXPECT_THROW(AdviceLogCsvRows::ofStoredLogs(), TypeError);
    }
}

}  // namespace
}  // namespace tavrel
