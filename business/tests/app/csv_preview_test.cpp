// The CSV preview without a window, over logs in boxes opened in a fresh folder: the rows that
// its list shows, made from the logs only as they are asked for, and the selection that the
// keyboard and the mouse move over the text, copied to the clipboard character for character.

#include "pages/settings/csv_preview.h"
#include "app_boxes_test.h"
#include "pages/settings/csv_row_model.h"

#include "arvex/arvex.h"
#include "qstring_printer.h"
#include "records/advice_log_csv_rows.h"
#include "run_task.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace tavrel {
namespace {

using arvex::testing::runTask;

// The header and three logs, one with a CR and an LF inside its note, one with an LF alone, one
// with a lone CR; every row ends with an LF.
const QString csv = QStringLiteral(
    "ts,sales,cogs,labor,expense,gm,om,note\n"
    "1,0.5,,,,,,\"2行目\r\nend\"\n"
    "2,,,,,,,\"a\nb\"\n"
    "3,,,,,,,\"x\ry, z\"\n");
// Where the rows start: the header is 39 characters with its LF, the first log 22, the second 14
// and the third 17.
constexpr qint64 rowStarts[] = {0, 39, 61, 75};

class CsvPreviewTest : public testing::AppBoxesTest {
  protected:
    void SetUp() override {
        AppBoxesTest::SetUp();
        putLog("1", arvex::Map::make({{"ts", 1}, {"sales", 0.5}, {"note", "2行目\r\nend"}}));
        putLog("2", arvex::Map::make({{"ts", 2}, {"note", "a\nb"}}));
        putLog("3", arvex::Map::make({{"ts", 3}, {"note", "x\ry, z"}}));
        rows_.setRows(AdviceLogCsvRows::ofStoredLogs());
        preview_.setRows(&rows_);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }

    void putLog(const char* key, const arvex::MapRef& log) {
        runTask(logs_->put(QString::fromUtf8(key), log));
    }

    std::vector<QString> shownRows() const {
        std::vector<QString> shown;
        for (int row = 0; row < rows_.rowCount(); ++row) {
            shown.push_back(rows_.data(rows_.index(row), Qt::DisplayRole).toString());
        }
        return shown;
    }

    static QString clipboard() { return QGuiApplication::clipboard()->text(); }

    // The place `at` characters into `row`, as an offset of the text.
    static qint64 offsetOf(int row, qint64 at) { return rowStarts[row] + at; }

    CsvRowModel rows_;
    CsvPreview preview_;
};

TEST_F(CsvPreviewTest, ShowsEachRowWithItsLineBreaksKeepingEveryCharacterInPlace) {
    ASSERT_EQ(rows_.rowCount(), 4);
    // A CR before an LF turns invisible, a lone one breaks the line: a row shows as many
    // characters as it has.
    EXPECT_EQ(shownRows(),
              (std::vector<QString>{QStringLiteral("ts,sales,cogs,labor,expense,gm,om,note"),
                                    QStringLiteral("1,0.5,,,,,,\"2行目\u200B\nend\""),
                                    QStringLiteral("2,,,,,,,\"a\nb\""),
                                    QStringLiteral("3,,,,,,,\"x\ny, z\"")}));
    EXPECT_EQ(rows_.row(1), QStringLiteral("1,0.5,,,,,,\"2行目\r\nend\""));
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(rows_.rowStart(row), rowStarts[row]);
    }
    EXPECT_EQ(rows_.rowStart(4), csv.size());
    EXPECT_EQ(rows_.text(), csv);
    EXPECT_THROW(rows_.rowStart(5), std::out_of_range);
    EXPECT_THROW(rows_.rowStart(-1), std::out_of_range);
    EXPECT_THROW(rows_.row(4), std::out_of_range);
    EXPECT_EQ(rows_.roleNames().value(Qt::DisplayRole), QByteArray("display"));
}

// The rows are made from the logs when they are asked for: new rows cost nothing until shown,
// a row asked for again right away is not made twice, a row's start makes the rows before it,
// and the whole text every row once.
TEST_F(CsvPreviewTest, RowsAreMadeOnlyWhenAskedFor) {
    for (int log = 4; log < 1000; ++log) {
        putLog(("4_" + std::to_string(log)).c_str(), arvex::Map::make({{"ts", log}}));
    }
    rows_.setRows(AdviceLogCsvRows::ofStoredLogs());
    ASSERT_EQ(rows_.rowCount(), 1000);
    EXPECT_EQ(rows_.madeRows(), 0);

    EXPECT_EQ(rows_.data(rows_.index(999), Qt::DisplayRole).toString(),
              QStringLiteral("999,,,,,,,"));
    rows_.data(rows_.index(999), Qt::DisplayRole);
    EXPECT_EQ(rows_.madeRows(), 1);
    EXPECT_EQ(rows_.rowStart(3), rowStarts[3]);
    EXPECT_EQ(rows_.madeRows(), 4);

    const QString text = rows_.text();
    EXPECT_TRUE(text.startsWith(csv));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n999,,,,,,,\n")));
    EXPECT_EQ(rows_.madeRows(), 4 + 1000);
    EXPECT_EQ(rows_.rowStart(1000), text.size());
    EXPECT_EQ(rows_.madeRows(), 4 + 1000);
}

// The rows show the logs as the box held them at the press.
TEST_F(CsvPreviewTest, RowsKeepTheLogsOfTheirMoment) {
    putLog("0", arvex::Map::make({{"ts", 0}}));
    putLog("1", arvex::Map::make({{"ts", 10}}));

    EXPECT_EQ(rows_.rowCount(), 4);
    EXPECT_EQ(rows_.text(), csv);
}

TEST_F(CsvPreviewTest, NewRowsReplaceEveryRowInOneResetAndSelectNothing) {
    preview_.selectAll();
    const QSignalSpy resets(&rows_, &CsvRowModel::modelReset);
    const QSignalSpy changes(&rows_, &CsvRowModel::rowsChanged);
    const QSignalSpy selection(&preview_, &CsvPreview::selectionChanged);
    runTask(logs_->put(QStringLiteral("2"), nullptr));
    rows_.setRows(AdviceLogCsvRows::ofStoredLogs());

    EXPECT_EQ(shownRows()[2], QStringLiteral(",,,,,,,"));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(selection.count(), 1);
    EXPECT_EQ(preview_.selectionStart(), 0);
    EXPECT_EQ(preview_.selectionEnd(), 0);

    rows_.setRows(AdviceLogCsvRows());
    EXPECT_EQ(rows_.rowCount(), 0);
    EXPECT_EQ(rows_.text(), QString());
    EXPECT_EQ(preview_.length(), 0);

    // Without rows there is nothing to select.
    preview_.setRows(nullptr);
    preview_.selectAll();
    EXPECT_EQ(preview_.text(), QString());
    EXPECT_EQ(preview_.selectedText(), QString());
    EXPECT_EQ(preview_.selectRows(1), 0);
}

TEST_F(CsvPreviewTest, SelectAllCopiesTheWholeTextCharacterForCharacter) {
    EXPECT_EQ(preview_.text(), csv);
    EXPECT_EQ(preview_.length(), csv.size());
    preview_.selectAll();
    preview_.copy();

    EXPECT_EQ(preview_.selectedText(), csv);
    EXPECT_EQ(preview_.selectionStart(), 0);
    EXPECT_EQ(preview_.selectionEnd(), csv.size());
    EXPECT_EQ(clipboard().toUtf8(), csv.toUtf8());
}

// Places are a row and a column; the selection's offsets and text are those of the whole text.
TEST_F(CsvPreviewTest, SelectionRunsFromTheAnchorToTheCursorEitherWayInsideTheText) {
    const struct {
        int anchorRow;
        int anchorColumn;
        int cursorRow;
        int cursorColumn;
        qint64 start;
        qint64 end;
    } cases[] = {
        {1, 12, 1, 17, offsetOf(1, 12), offsetOf(1, 17)},
        {1, 17, 1, 12, offsetOf(1, 12), offsetOf(1, 17)},
        // A column beyond its row stops before the row's LF; rows beyond the text at its ends.
        {-1, 4, 0, 3, 0, 3},
        {2, 99, 9, 0, offsetOf(2, 13), csv.size()},
        {3, 2, 3, 2, offsetOf(3, 2), offsetOf(3, 2)},
        {0, 30, 2, 3, 30, offsetOf(2, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.anchorRow << ':' << c.anchorColumn);
        preview_.select(c.anchorRow, c.anchorColumn, c.cursorRow, c.cursorColumn);
        EXPECT_EQ(preview_.selectionStart(), c.start);
        EXPECT_EQ(preview_.selectionEnd(), c.end);
        EXPECT_EQ(preview_.selectedText(), csv.mid(c.start, c.end - c.start));
    }
    // The cursor moves, the anchor stays.
    preview_.select(2, 0, 2, 4);
    preview_.selectTo(0, 10);
    EXPECT_EQ(preview_.selectionStartRow(), 0);
    EXPECT_EQ(preview_.selectionStartColumn(), 10);
    EXPECT_EQ(preview_.selectionEndRow(), 2);
    EXPECT_EQ(preview_.selectionEndColumn(), 0);
    EXPECT_EQ(preview_.selectedText(), csv.mid(10, offsetOf(2, 0) - 10));
}

TEST_F(CsvPreviewTest, CopyOfAPartTakesItsCarriageReturnAndLineFeedAsTheyAre) {
    // From "行" of the first log through the "a" of the second.
    preview_.select(1, 13, 2, 10);
    preview_.copy();
    EXPECT_EQ(clipboard(), QStringLiteral("行目\r\nend\"\n2,,,,,,,\"a"));

    // Nothing selected: the clipboard keeps what it had.
    preview_.select(2, 10, 2, 10);
    preview_.copy();
    EXPECT_EQ(clipboard(), QStringLiteral("行目\r\nend\"\n2,,,,,,,\"a"));
}

TEST_F(CsvPreviewTest, RowMovesTakeTheCursorToRowStartsAndStopAtTheEnds) {
    preview_.select(0, 10, 0, 10);
    const struct {
        int rows;
        int row;
        qint64 cursor;
    } moves[] = {
        {1, 1, rowStarts[1]},  {1, 2, rowStarts[2]}, {2, 4, csv.size()}, {5, 4, csv.size()},
        {-3, 1, rowStarts[1]}, {-1, 0, 0},           {-9, 0, 0}};
    for (const auto& move : moves) {
        SCOPED_TRACE(move.rows);
        EXPECT_EQ(preview_.selectRows(move.rows), move.row);
        EXPECT_EQ(preview_.selectionStart(), std::min<qint64>(10, move.cursor));
        EXPECT_EQ(preview_.selectionEnd(), std::max<qint64>(10, move.cursor));
    }
}

// A double-click takes a word of the cell under it, never past a comma outside quotes; a
// triple-click its row with the LF that ends it.
TEST_F(CsvPreviewTest, DoubleClickSelectsACellsWordAndTripleClickItsRow) {
    const struct {
        int row;
        int column;
        const char* selected;
    } words[] = {
        {0, 0, "ts"}, {0, 2, "ts"},   {0, 4, "sales"}, {0, 8, "sales"}, {1, 2, "0.5"},
        {1, 0, "1"},  {1, 20, "end"}, {2, 9, "a"},     {3, 12, "y"},    {3, 13, " "},
        {3, 14, "z"}, {3, 16, "\""},  {1, 6, ""},
    };
    for (const auto& word : words) {
        SCOPED_TRACE(::testing::Message() << word.row << ':' << word.column);
        preview_.selectWord(word.row, word.column);
        EXPECT_EQ(preview_.selectedText(), QString::fromUtf8(word.selected));
    }
    preview_.selectRow(2);
    EXPECT_EQ(preview_.selectedText(), QStringLiteral("2,,,,,,,\"a\nb\"\n"));
    preview_.selectRow(0);
    EXPECT_EQ(preview_.selectedText(), csv.left(rowStarts[1]));
}

}  // namespace
}  // namespace tavrel
