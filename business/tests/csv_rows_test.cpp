/*
 * Tests csvRows, which splits CSV text into rows, each a start and a length in the text that leave
 * out the line feed ending the row. Table cases cover empty text, a last row without a line feed,
 * and line feeds, carriage returns and doubled quotes inside quoted cells. A round trip through
 * ListToCsv then checks that each span, with a line feed added back, equals that row written on
 * its own.
 */
#include "rules/csv_rows.h"
#include "qstring_printer.h"
#include "rules/list_to_csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrel {

// It is declared in tavrel beside CsvRow, so GoogleTest finds it by argument lookup and prints a
// row as {start, length} in failures.
void PrintTo(const CsvRow& row, std::ostream* out) {
    *out << '{' << row.start << ", " << row.length << '}';
}

namespace {

struct RowsCase {
    const char* name;
    QString csv;
    std::vector<CsvRow> rows;
};

void PrintTo(const RowsCase& c, std::ostream* out) {
    *out << c.name;
}

class CsvRowsOf : public ::testing::TestWithParam<RowsCase> {};

TEST_P(CsvRowsOf, EndAtLineFeedsOutsideQuotes) {
    EXPECT_EQ(csvRows(GetParam().csv), GetParam().rows);
}

// For example, in "ts,om\n1,0.4\n" the first row is {0, 5}, the line feed at 5 is skipped, and the
// second row is {6, 5}. A trailing line feed opens no extra empty row, while "\n" alone is one
// empty row {0, 0}.
INSTANTIATE_TEST_SUITE_P(
    Texts, CsvRowsOf,
    ::testing::Values(
        RowsCase{"Empty", QString(), {}}, RowsCase{"OneEmptyRow", QStringLiteral("\n"), {{0, 0}}},
        RowsCase{"TwoRows", QStringLiteral("ts,om\n1,0.4\n"), {{0, 5}, {6, 5}}},
        RowsCase{"EmptyRowBetween", QStringLiteral("a\n\nb\n"), {{0, 1}, {2, 0}, {3, 1}}},
        RowsCase{"LastRowWithoutLineFeed", QStringLiteral("a\nbc"), {{0, 1}, {2, 2}}},
        RowsCase{"LineFeedInACell", QStringLiteral("\"a\nb\",c\nd\n"), {{0, 7}, {8, 1}}},
        RowsCase{"CarriageReturnBeforeLineFeedInACell",
                 QStringLiteral("x,\"2\r\nend\"\ny\n"),
                 {{0, 10}, {11, 1}}},
        // A carriage return outside quotes is a character of its row, as ListToCsv never
        // writes one there.
        RowsCase{"CarriageReturnOutsideQuotes", QStringLiteral("a\r\nb\n"), {{0, 2}, {3, 1}}},
        RowsCase{"DoubledQuotesStayInsideTheCell",
                 QStringLiteral("\"a\"\"\n\"\"b\"\nc\n"),
                 {{0, 9}, {10, 1}}}),
    [](const ::testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

// Whatever the cells hold, the rows come back as they were written.
TEST(CsvRows, SplitTheTextOfListToCsvIntoItsRows) {
    const std::vector<std::vector<QString>> written = {
        {"ts", "note"},
        {"1", QStringLiteral("2行目\r\nend")},
        {"2", QStringLiteral("\"quoted\",\n\"\"")},
        {},
        {"3", QStringLiteral("\r")},
    };
    const ListToCsv listToCsv{};
    const QString csv = listToCsv.convert(written);

    const std::vector<CsvRow> rows = csvRows(csv);
    ASSERT_EQ(rows.size(), written.size());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        // Appending one line feed to the row's own text must give that row converted alone, which
        // also covers the empty row {} written as a lone line feed.
        EXPECT_EQ(csv.mid(rows[index].start, rows[index].length) + u'\n',
                  listToCsv.convert({written[index]}))
            << "row " << index;
    }
}

}  // namespace
}  // namespace tavrel
