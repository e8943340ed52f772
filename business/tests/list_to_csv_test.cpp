/*
 * Tests ListToCsv::convert, which joins rows of cells into CSV text with a comma between cells and
 * a line feed after every row. One shared converter serves every test. The cases cover empty
 * input, rows of unequal length and when a cell must be quoted, with inner double quotes doubled.
 */
#include "rules/list_to_csv.h"
#include "named_case.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavrel {
namespace {

using Rows = std::vector<std::vector<QString>>;

const ListToCsv listToCsv{};

TEST(ListToCsv, EndsEveryRowWithLineFeed) {
    // No rows give empty text, but one empty row still gives a lone line feed, so an empty row is
    // never lost.
    EXPECT_EQ(listToCsv.convert({}), QString());
    EXPECT_EQ(listToCsv.convert(Rows{{}}), QStringLiteral("\n"));
    EXPECT_EQ(listToCsv.convert(Rows{{"ts", "sales"}, {"1", "2.0"}}),
              QStringLiteral("ts,sales\n1,2.0\n"));
}

TEST(ListToCsv, RowsMayDifferInLengthAndEmptyCellsStay) {
    EXPECT_EQ(listToCsv.convert(Rows{{"a", "b", "c"}, {"1"}, {"", "x", ""}}),
              QStringLiteral("a,b,c\n1\n,x,\n"));
}

struct EscapeCase : arvex::testing::NamedCase {
    QString cell;
    QString written;
};

class CsvCell : public ::testing::TestWithParam<EscapeCase> {};

// A cell alone in its row comes out as the row's text before its line feed.
TEST_P(CsvCell, IsQuotedOnlyWhenItMustBe) {
    EXPECT_EQ(listToCsv.convert(Rows{{GetParam().cell}}), GetParam().written + u'\n');
}

// Only a comma, a double quote, a line feed or a carriage return forces quoting; a semicolon, tab,
// space or Japanese comma passes unquoted.
INSTANTIATE_TEST_SUITE_P(
    Cells, CsvCell,
    ::testing::Values(
        EscapeCase{"Plain", QStringLiteral("ab c;d\t"), QStringLiteral("ab c;d\t")},
        EscapeCase{"Empty", QString(), QString()},
        EscapeCase{"QuoteBetweenLetters", QStringLiteral("a\"b"), QStringLiteral("\"a\"\"b\"")},
        EscapeCase{"OnlyQuotes", QStringLiteral("\"\""), QStringLiteral("\"\"\"\"\"\"")},
        EscapeCase{"Comma", QStringLiteral("1,000"), QStringLiteral("\"1,000\"")},
        EscapeCase{"LineFeed", QStringLiteral("a\nb"), QStringLiteral("\"a\nb\"")},
        EscapeCase{"CarriageReturn", QStringLiteral("a\rb"), QStringLiteral("\"a\rb\"")},
        EscapeCase{"Japanese", QStringLiteral(u"利益、改善"), QStringLiteral(u"利益、改善")},
        EscapeCase{"EverythingAtOnce", QStringLiteral("x,\"y\"\r\n"),
                   QStringLiteral("\"x,\"\"y\"\"\r\n\"")}),
    arvex::testing::caseName);

}  // namespace
}  // namespace tavrel
