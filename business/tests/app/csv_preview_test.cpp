// The CSV preview without a window: the rows that its list shows, and the selection that the
// keyboard and the mouse move over the text, copied to the clipboard character for character.

#include "pages/settings/csv_preview.h"
#include "pages/settings/csv_row_model.h"

#include "qstring_printer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace tavrel {
namespace {

// A header and three logs, one with a CR and an LF inside its note, one with an LF alone, one
// with a lone CR; the last row has no LF after it.
const QString csv = QStringLiteral(
    "ts,note\n"
    "1,\"2行目\r\nend\"\n"
    "2,\"a\nb\"\n"
    "3,\"x\ry\"");
// Where the rows start: "ts,note\n" is 8 characters, "1,\"2行目\r\nend\"\n" 13, "2,\"a\nb\"\n" 8.
constexpr qint64 rowStarts[] = {0, 8, 21, 29};

std::vector<QString> shownRows(const CsvRowModel& rows) {
    std::vector<QString> shown;
    for (int row = 0; row < rows.rowCount(); ++row) {
        shown.push_back(rows.data(rows.index(row), Qt::DisplayRole).toString());
    }
    return shown;
}

TEST(CsvRowModelTest, ShowsEachRowWithItsLineBreaksKeepingEveryCharacterInPlace) {
    CsvRowModel rows;
    rows.setText(csv);

    ASSERT_EQ(rows.rowCount(), 4);
    // A CR before an LF turns invisible, a lone one breaks the line: a row shows as many
    // characters as it has.
    EXPECT_EQ(
        shownRows(rows),
        (std::vector<QString>{QStringLiteral("ts,note"), QStringLiteral("1,\"2行目\u200B\nend\""),
                              QStringLiteral("2,\"a\nb\""), QStringLiteral("3,\"x\ny\"")}));
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(rows.data(rows.index(row), CsvRowModel::StartRole).toLongLong(), rowStarts[row]);
        EXPECT_EQ(rows.rowStart(row), rowStarts[row]);
    }
    EXPECT_EQ(rows.rowStart(4), csv.size());
    EXPECT_THROW(rows.rowStart(5), std::out_of_range);
    EXPECT_THROW(rows.rowStart(-1), std::out_of_range);
    EXPECT_EQ(rows.roleNames().value(CsvRowModel::StartRole), QByteArray("start"));
    EXPECT_EQ(rows.longestRow(), QStringLiteral("1,\"2行目\u200B\nend\""));
}

TEST(CsvRowModelTest, FindsTheRowOfEachPlaceItsLineFeedIncluded) {
    CsvRowModel rows;
    rows.setText(csv.left(29));  // the last row gone: the text ends with an LF
    const std::pair<qint64, int> cases[] = {{0, 0},  {7, 0},  {8, 1},  {15, 1},
                                            {20, 1}, {21, 2}, {28, 2}, {29, 3}};
    for (const auto& [offset, row] : cases) {
        EXPECT_EQ(rows.rowAt(offset), row) << offset;
    }
}

TEST(CsvRowModelTest, NewTextReplacesEveryRowInOneReset) {
    CsvRowModel rows;
    rows.setText(csv);
    const QSignalSpy resets(&rows, &CsvRowModel::modelReset);
    const QSignalSpy changes(&rows, &CsvRowModel::rowsChanged);
    rows.setText(QStringLiteral("a\n"));

    EXPECT_EQ(shownRows(rows), std::vector<QString>{QStringLiteral("a")});
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(changes.count(), 1);
    rows.setText(QString());
    EXPECT_EQ(rows.rowCount(), 0);
    EXPECT_EQ(rows.longestRow(), QString());
}

class CsvPreviewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rows_.setText(csv);
        preview_.setRows(&rows_);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }

    static QString clipboard() { return QGuiApplication::clipboard()->text(); }

    CsvRowModel rows_;
    CsvPreview preview_;
};

TEST_F(CsvPreviewTest, SelectAllCopiesTheWholeTextCharacterForCharacter) {
    EXPECT_EQ(preview_.text(), csv);
    EXPECT_EQ(preview_.length(), csv.size());
    preview_.selectAll();
    preview_.copy();

    EXPECT_EQ(preview_.selectedText(), csv);
    EXPECT_EQ(clipboard().toUtf8(), csv.toUtf8());
}

TEST_F(CsvPreviewTest, SelectionRunsFromTheAnchorToTheCursorEitherWayInsideTheText) {
    const struct {
        qint64 anchor;
        qint64 cursor;
        qint64 start;
        qint64 end;
    } cases[] = {
        {12, 17, 12, 17}, {17, 12, 12, 17}, {-5, 3, 0, 3}, {30, 1000, 30, csv.size()}, {9, 9, 9, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anchor);
        preview_.select(c.anchor, c.cursor);
        EXPECT_EQ(preview_.selectionStart(), c.start);
        EXPECT_EQ(preview_.selectionEnd(), c.end);
        EXPECT_EQ(preview_.selectedText(), csv.mid(c.start, c.end - c.start));
    }
    // The cursor moves, the anchor stays.
    preview_.select(21, 25);
    preview_.selectTo(10);
    EXPECT_EQ(preview_.selectedText(), csv.mid(10, 11));
}

TEST_F(CsvPreviewTest, CopyOfAPartTakesItsCarriageReturnAndLineFeedAsTheyAre) {
    // From "行" of the first log through the "a" of the second.
    preview_.select(12, 25);
    preview_.copy();
    EXPECT_EQ(clipboard(), QStringLiteral("行目\r\nend\"\n2,\"a"));

    // Nothing selected: the clipboard keeps what it had.
    preview_.select(25, 25);
    preview_.copy();
    EXPECT_EQ(clipboard(), QStringLiteral("行目\r\nend\"\n2,\"a"));
}

TEST_F(CsvPreviewTest, RowMovesTakeTheCursorToRowStartsAndStopAtTheEnds) {
    preview_.select(10, 10);
    const struct {
        int rows;
        int row;
        qint64 cursor;
    } moves[] = {{1, 2, 21},
                 {1, 3, 29},
                 {1, 4, csv.size()},
                 {5, 4, csv.size()},
                 // The end of a text without a last LF lies in its last row.
                 {-2, 1, 8},
                 {-1, 0, 0},
                 {-9, 0, 0}};
    for (const auto& move : moves) {
        SCOPED_TRACE(move.rows);
        EXPECT_EQ(preview_.selectRows(move.rows), move.row);
        EXPECT_EQ(preview_.selectionStart(), std::min<qint64>(10, move.cursor));
        EXPECT_EQ(preview_.selectionEnd(), std::max<qint64>(10, move.cursor));
    }
}

TEST_F(CsvPreviewTest, NewRowsSelectNothing) {
    preview_.selectAll();
    const QSignalSpy changes(&preview_, &CsvPreview::selectionChanged);
    rows_.setText(QStringLiteral("ts\n1\n"));

    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(preview_.text(), QStringLiteral("ts\n1\n"));
    EXPECT_EQ(preview_.selectionStart(), 0);
    EXPECT_EQ(preview_.selectionEnd(), 0);

    // Without rows there is nothing to select.
    preview_.setRows(nullptr);
    preview_.selectAll();
    EXPECT_EQ(preview_.text(), QString());
    EXPECT_EQ(preview_.selectedText(), QString());
    EXPECT_EQ(preview_.selectRows(1), 0);
}

}  // namespace
}  // namespace tavrel
