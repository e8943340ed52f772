#pragma once

#include "pages/settings/csv_row_model.h"

#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QQuickItem>
#include <QString>

#include <algorithm>

namespace tavrel {

// The CSV preview: the rows of a CSV text for a list view, and a selection of that text in
// characters, from an anchor to a cursor, that the keyboard and the mouse move. A copy puts
// exactly the selected characters on the clipboard, CR and LF inside cells included.
class CsvPreview : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The rows shown; new rows select nothing.
    Q_PROPERTY(CsvRowModel* rows READ rows WRITE setRows NOTIFY rowsChanged)
    // Their text, empty without rows, and its length in characters.
    Q_PROPERTY(QString text READ text NOTIFY rowsChanged)
    Q_PROPERTY(qint64 length READ length NOTIFY rowsChanged)
    Q_PROPERTY(qint64 selectionStart READ selectionStart NOTIFY selectionChanged)
    Q_PROPERTY(qint64 selectionEnd READ selectionEnd NOTIFY selectionChanged)
    // Made when read: the selection may be the whole text.
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY selectionChanged)

  public:
    using QQuickItem::QQuickItem;

    CsvRowModel* rows() const { return rows_; }
    void setRows(CsvRowModel* rows);
    QString text() const { return rows_ != nullptr ? rows_->text() : QString(); }
    qint64 length() const { return rows_ != nullptr ? rows_->text().size() : 0; }
    qint64 selectionStart() const { return std::min(anchor_, cursor_); }
    qint64 selectionEnd() const { return std::max(anchor_, cursor_); }
    QString selectedText() const;

    // Selects from `anchor` to `cursor`, each kept inside the text.
    Q_INVOKABLE void select(qint64 anchor, qint64 cursor);
    // Moves the cursor to `cursor`, inside the text; the anchor stays.
    Q_INVOKABLE void selectTo(qint64 cursor);
    Q_INVOKABLE void selectAll();
    // Moves the cursor to the start of the row `rows` below its own (above it when negative),
    // to the start of the text before the first row, or to its end after the last; the anchor
    // stays. Returns the cursor's row, for the view to show.
    Q_INVOKABLE int selectRows(int rows);
    // Puts the selected characters on the clipboard; with none selected, it stays as it was.
    Q_INVOKABLE void copy() const;

  signals:
    void rowsChanged();
    void selectionChanged();

  private:
    qint64 inText(qint64 offset) const;
    void _rowsReset();

    QPointer<CsvRowModel> rows_;
    qint64 anchor_ = 0;
    qint64 cursor_ = 0;
};

}  // namespace tavrel
