/*
 * Keeps a selection over a CsvRowModel as two places, an anchor and a cursor, and turns it into
 * text or character offsets only when asked. Every selecting entry point clamps its input through
 * placeAt or a row clamp and ends in selectPlaces, which emits selectionChanged only on a real
 * change. Setting a model, or a reset of the model, puts both places back at the start through
 * _rowsReset.
 */
#include "pages/settings/csv_preview.h"

#include "rules/csv_word.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

namespace tavrel {

void CsvPreview::setRows(CsvRowModel* rows) {
    if (rows == rows_) {
        return;
    }
    // Cutting every connection from the old model keeps its later resets from clearing this
    // selection.
    if (rows_ != nullptr) {
        disconnect(rows_, nullptr, this, nullptr);
    }
    rows_ = rows;
    if (rows_ != nullptr) {
        connect(rows_, &CsvRowModel::rowsChanged, this, &CsvPreview::_rowsReset);
    }
    // This also runs when rows is null, so the view drops its text and selection.
    _rowsReset();
}

void CsvPreview::_rowsReset() {
    anchor_ = Place();
    cursor_ = Place();
    emit rowsChanged();
    emit selectionChanged();
}

QString CsvPreview::selectedText() const {
    const Place from = start();
    const Place to = end();
    // An empty selection, including any selection when there are no rows, gives empty text without
    // reading the model.
    if (from == to) {
        return QString();
    }
    // All of it is the text that the rows keep once made.
    if (allSelected()) {
        return rows_->text();
    }
    if (from.row == to.row) {
        return rows_->row(from.row).mid(from.column, to.column - from.column);
    }
    // The LF after each row is added here because the row's own text leaves it out.
    QString selected = rows_->row(from.row).mid(from.column) + u'\n';
    for (int row = from.row + 1; row < to.row; ++row) {
        selected += rows_->row(row);
        selected += u'\n';
    }
    // A selection that ends at textEnd has no row there to read. For example, with rows "a" and
    // "b", from (0,1) to (2,0) gives "\n" then "b\n".
    if (to.row < rowCount()) {
        selected += rows_->row(to.row).left(to.column);
    }
    return selected;
}

void CsvPreview::select(int anchorRow, int anchorColumn, int cursorRow, int cursorColumn) {
    selectPlaces(placeAt(anchorRow, anchorColumn), placeAt(cursorRow, cursorColumn));
}

void CsvPreview::selectTo(int row, int column) {
    selectPlaces(anchor_, placeAt(row, column));
}

void CsvPreview::selectAll() {
    selectPlaces(Place(), textEnd());
}

int CsvPreview::selectRows(int rows) {
    const int row = static_cast<int>(
        std::clamp<qint64>(static_cast<qint64>(cursor_.row) + rows, 0, rowCount()));
    selectPlaces(anchor_, Place{row, 0});
    return row;
}

void CsvPreview::selectWord(int row, int column) {
    const Place at = placeAt(row, column);
    // The end of the text has no row to take a word from, so the selection collapses there.
    if (at.row == rowCount()) {
        selectPlaces(at, at);
        return;
    }
    const TextSpan word = csvWordAt(rows_->row(at.row), at.column);
    selectPlaces(Place{at.row, word.start}, Place{at.row, word.end});
}

void CsvPreview::selectRow(int row) {
    const Place at = placeAt(row, 0);
    // The place (row + 1, 0) takes in the row's LF; for the last row, that place is textEnd.
    selectPlaces(at, at.row == rowCount() ? at : Place{at.row + 1, 0});
}

void CsvPreview::copy() const {
    if (hasSelection()) {
        QGuiApplication::clipboard()->setText(selectedText());
    }
}

CsvPreview::Place CsvPreview::placeAt(int row, qsizetype column) const {
    // With no rows, both early branches give (0, 0), which is both the start and the end of the
    // text.
    if (row >= rowCount()) {
        return Place{rowCount(), 0};
    }
    if (row < 0) {
        return Place();
    }
    return Place{row, std::clamp<qsizetype>(column, 0, rows_->rowLength(row))};
}

qint64 CsvPreview::offsetOf(Place place) const {
    // Without rows, every offset is 0.
    return rows_ != nullptr ? rows_->rowStart(place.row) + place.column : 0;
}

void CsvPreview::selectPlaces(Place anchor, Place cursor) {
    if (anchor != anchor_ || cursor != cursor_) {
        anchor_ = anchor;
        cursor_ = cursor;
        emit selectionChanged();
    }
}

}  // namespace tavrel
