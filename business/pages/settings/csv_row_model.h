#pragma once

#include "records/advice_log_csv_rows.h"

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QString>

#include <vector>

namespace tavrel {

// The rows of the advice logs' CSV text, one list item each. A row's text is made from its log
// when it is asked for, so that a view that lays out only the rows it shows costs what it shows,
// however many logs there are. The whole text, and where a row starts in it, are made only when
// asked for; both are kept until the rows change. A row is shown without the LF that ends it,
// character for character: a column of the shown row is a place in the row's text.
class CsvRowModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A CSV preview makes its rows.")
    // How many row texts were made since the rows were set: what they have cost so far, for
    // the tests to read. It changes on every row made, so it has no change signal.
    Q_PROPERTY(qint64 madeRows READ madeRows)

  public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces every row by those of `rows`, in one reset.
    void setRows(AdviceLogCsvRows rows);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Qt::DisplayRole: the row as shown.
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The text of `row` as written, without its LF, and its length.
    // REQUIRES: 0 <= row < rowCount(), else std::out_of_range.
    QString row(int row) const;
    qsizetype rowLength(int row) const { return this->row(row).size(); }
    // The whole text, every row ended by its LF; empty without rows.
    const QString& text() const;
    // Where `row` starts in the text; the text's length for the row after the last. It makes
    // the rows before it.
    // REQUIRES: 0 <= row <= rowCount(), else std::out_of_range.
    qint64 rowStart(int row) const;
    qint64 madeRows() const { return madeRows_; }

  signals:
    void rowsChanged();

  private:
    // Measures the rows until the start of `row` is known.
    void measureUpTo(int row) const;

    AdviceLogCsvRows rows_;
    // The starts of the rows measured so far, and of the one after them: starts_[0] is 0.
    mutable std::vector<qint64> starts_ = {0};
    mutable QString text_;
    mutable bool textMade_ = false;
    // The row last made and its text, for the calls that ask for one row several times.
    mutable int lastRow_ = -1;
    mutable QString lastRowText_;
    mutable qint64 madeRows_ = 0;
};

}  // namespace tavrel
