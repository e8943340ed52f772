#pragma once

#include "rules/csv_rows.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QString>

#include <vector>

namespace tavrel {

// The rows of a CSV text, one list item each, so that a view lays out only the rows it shows.
// A row is shown without the LF that ends it, character for character: a place in the shown
// row, counted from the row's start, is a place in the text.
class CsvRowModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A CSV preview makes its rows.")
    // The row of the most characters, for the view's width before it has shown that row.
    Q_PROPERTY(QString longestRow READ longestRow NOTIFY rowsChanged)

  public:
    enum Role {
        // Where the row starts in the text.
        StartRole = Qt::UserRole,
    };

    using QAbstractListModel::QAbstractListModel;

    // Replaces every row by those of `csv`.
    void setText(const QString& csv);
    const QString& text() const { return text_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Qt::DisplayRole: the row as shown; StartRole: its start.
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Where `row` starts in the text; the text's length for the row after the last.
    // REQUIRES: 0 <= row <= rowCount(), else std::out_of_range.
    Q_INVOKABLE qint64 rowStart(int row) const;
    // The row that holds the place `offset`, the LF that ends it included; rowCount() past the
    // last row's characters.
    Q_INVOKABLE int rowAt(qint64 offset) const;
    QString longestRow() const;

  signals:
    void rowsChanged();

  private:
    // A CR inside a cell shows as a line break: alone, it becomes an LF; before an LF, an
    // invisible zero-width space, so that the pair breaks the line once. The length stays.
    QString shownRow(const CsvRow& row) const;

    QString text_;
    std::vector<CsvRow> rows_;
};

}  // namespace tavrel
