#include "pages/settings/csv_row_model.h"

#include <algorithm>
#include <stdexcept>

namespace tavrel {

void CsvRowModel::setText(const QString& csv) {
    beginResetModel();
    text_ = csv;
    rows_ = csvRows(text_);
    endResetModel();
    emit rowsChanged();
}

int CsvRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant CsvRowModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const CsvRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
            return shownRow(row);
        case StartRole:
            return QVariant::fromValue<qint64>(row.start);
        default:
            return {};
    }
}

QHash<int, QByteArray> CsvRowModel::roleNames() const {
    return {{Qt::DisplayRole, "display"}, {StartRole, "start"}};
}

qint64 CsvRowModel::rowStart(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) > rows_.size()) {
        throw std::out_of_range("No CSV row " + std::to_string(row));
    }
    return static_cast<std::size_t>(row) == rows_.size()
               ? text_.size()
               : rows_[static_cast<std::size_t>(row)].start;
}

int CsvRowModel::rowAt(qint64 offset) const {
    // The first row that ends at or after the place, its LF counted.
    const auto row =
        std::lower_bound(rows_.begin(), rows_.end(), offset,
                         [](const CsvRow& row, qint64 at) { return row.start + row.length < at; });
    return static_cast<int>(row - rows_.begin());
}

QString CsvRowModel::longestRow() const {
    const auto longest =
        std::max_element(rows_.begin(), rows_.end(),
                         [](const CsvRow& a, const CsvRow& b) { return a.length < b.length; });
    return longest == rows_.end() ? QString() : shownRow(*longest);
}

QString CsvRowModel::shownRow(const CsvRow& row) const {
    QString shown = text_.mid(row.start, row.length);
    for (qsizetype at = shown.indexOf(u'\r'); at != -1; at = shown.indexOf(u'\r', at + 1)) {
        const bool beforeLineFeed = at + 1 < shown.size() && shown[at + 1] == u'\n';
        shown[at] = beforeLineFeed ? QChar(0x200B) : QChar(u'\n');
    }
    return shown;
}

}  // namespace tavrel
