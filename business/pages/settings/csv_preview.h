#pragma once

#include "pages/settings/csv_row_model.h"

#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QQuickItem>
#include <QString>

#include <compare>

namespace tavrel {

// The CSV preview: the rows of a CSV text for a list view, and a selection of that text from an
// anchor to a cursor, which the keyboard and the mouse move. A copy puts exactly the selected
// characters on the clipboard, CR and LF inside cells included.
//
// The ends of the selection are places: a row and a column in it, from 0 to the row's length
// (before its LF); the end of the text is the row after the last, column 0. Moving them costs
// nothing however many rows there are. What is read in characters of the whole text (its length,
// the selection's offsets) makes the rows up to there, and the text every row, when read.
class CsvPreview : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The rows shown; new rows select nothing.
    Q_PROPERTY(CsvRowModel* rows READ rows WRITE setRows NOTIFY rowsChanged)
    // Their text, empty without rows, and its length in characters.
    Q_PROPERTY(QString text READ text NOTIFY rowsChanged)
    Q_PROPERTY(qint64 length READ length NOTIFY rowsChanged)
    // The selection in characters of the text, and its characters.
    Q_PROPERTY(qint64 selectionStart READ selectionStart NOTIFY selectionChanged)
    Q_PROPERTY(qint64 selectionEnd READ selectionEnd NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY selectionChanged)
    // The places of the selection's start and end, which the rows' views show.
    Q_PROPERTY(int selectionStartRow READ selectionStartRow NOTIFY selectionChanged)
    Q_PROPERTY(int selectionStartColumn READ selectionStartColumn NOTIFY selectionChanged)
    Q_PROPERTY(int selectionEndRow READ selectionEndRow NOTIFY selectionChanged)
    Q_PROPERTY(int selectionEndColumn READ selectionEndColumn NOTIFY selectionChanged)
    // What a text menu asks of the selection, read from the places alone: free however long the
    // text is, where the offsets above make the rows up to there.
    Q_PROPERTY(bool hasText READ hasText NOTIFY rowsChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(bool allSelected READ allSelected NOTIFY selectionChanged)

  public:
    using QQuickItem::QQuickItem;

    CsvRowModel* rows() const { return rows_; }
    void setRows(CsvRowModel* rows);
    QString text() const { return rows_ != nullptr ? rows_->text() : QString(); }
    qint64 length() const { return rows_ != nullptr ? rows_->rowStart(rows_->rowCount()) : 0; }
    qint64 selectionStart() const { return offsetOf(start()); }
    qint64 selectionEnd() const { return offsetOf(end()); }
    QString selectedText() const;
    int selectionStartRow() const { return start().row; }
    int selectionStartColumn() const { return static_cast<int>(start().column); }
    int selectionEndRow() const { return end().row; }
    int selectionEndColumn() const { return static_cast<int>(end().column); }
    bool hasText() const { return rowCount() > 0; }
    bool hasSelection() const { return anchor_ != cursor_; }
    bool allSelected() const { return start() == Place() && end() == textEnd(); }

    // Selects from the place (anchorRow, anchorColumn) to (cursorRow, cursorColumn), each kept
    // inside the text.
    Q_INVOKABLE void select(int anchorRow, int anchorColumn, int cursorRow, int cursorColumn);
    // Moves the cursor to the place (row, column), inside the text; the anchor stays.
    Q_INVOKABLE void selectTo(int row, int column);
    Q_INVOKABLE void selectAll();
    // Moves the cursor to the start of the row `rows` below its own (above it when negative),
    // to the start of the text before the first row, or to its end after the last; the anchor
    // stays. Returns the cursor's row, for the view to show.
    Q_INVOKABLE int selectRows(int rows);
    // A double-click at the place (row, column): selects the word of the cell there.
    Q_INVOKABLE void selectWord(int row, int column);
    // A triple-click in `row`: selects the row and the LF that ends it.
    Q_INVOKABLE void selectRow(int row);
    // Puts the selected characters on the clipboard; with none selected, it stays as it was.
    Q_INVOKABLE void copy() const;

  signals:
    void rowsChanged();
    void selectionChanged();

  private:
    struct Place {
        int row = 0;
        qsizetype column = 0;

        friend auto operator<=>(const Place&, const Place&) = default;
    };

    int rowCount() const { return rows_ != nullptr ? rows_->rowCount() : 0; }
    // The place nearest to (row, column) inside the text.
    Place placeAt(int row, qsizetype column) const;
    Place start() const { return std::min(anchor_, cursor_); }
    Place end() const { return std::max(anchor_, cursor_); }
    Place textEnd() const { return Place{rowCount(), 0}; }
    qint64 offsetOf(Place place) const;
    void selectPlaces(Place anchor, Place cursor);
    void _rowsReset();

    QPointer<CsvRowModel> rows_;
    Place anchor_;
    Place cursor_;
};

}  // namespace tavrel
