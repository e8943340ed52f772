#include "pages/settings/csv_preview.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

namespace tavrel {

void CsvPreview::setRows(CsvRowModel* rows) {
    if (rows == rows_) {
        return;
    }
    if (rows_ != nullptr) {
        disconnect(rows_, nullptr, this, nullptr);
    }
    rows_ = rows;
    if (rows_ != nullptr) {
        connect(rows_, &CsvRowModel::rowsChanged, this, &CsvPreview::_rowsReset);
    }
    _rowsReset();
}

void CsvPreview::_rowsReset() {
    anchor_ = 0;
    cursor_ = 0;
    emit rowsChanged();
    emit selectionChanged();
}

QString CsvPreview::selectedText() const {
    return text().mid(selectionStart(), selectionEnd() - selectionStart());
}

void CsvPreview::select(qint64 anchor, qint64 cursor) {
    anchor = inText(anchor);
    cursor = inText(cursor);
    if (anchor != anchor_ || cursor != cursor_) {
        anchor_ = anchor;
        cursor_ = cursor;
        emit selectionChanged();
    }
}

void CsvPreview::selectTo(qint64 cursor) {
    select(anchor_, cursor);
}

void CsvPreview::selectAll() {
    select(0, length());
}

int CsvPreview::selectRows(int rows) {
    if (rows_ == nullptr) {
        return 0;
    }
    const qint64 target = static_cast<qint64>(rows_->rowAt(cursor_)) + rows;
    const int row = static_cast<int>(std::clamp<qint64>(target, 0, rows_->rowCount()));
    selectTo(rows_->rowStart(row));
    return row;
}

void CsvPreview::copy() const {
    if (selectionStart() != selectionEnd()) {
        QGuiApplication::clipboard()->setText(selectedText());
    }
}

qint64 CsvPreview::inText(qint64 offset) const {
    return std::clamp<qint64>(offset, 0, length());
}

}  // namespace tavrel
