#include "pages/settings/csv_row_model.h"

#include "pages/common/large_text.h"
#include "rules/list_to_csv.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace tavrel {
namespace {

const ListToCsv listToCsv{};

// A CR inside a cell shows as a line break: alone, it becomes an LF; before an LF, an invisible
// zero-width space, so that the pair breaks the line once. The length stays.
QString shownRow(QString row) {
    for (qsizetype at = row.indexOf(u'\r'); at != -1; at = row.indexOf(u'\r', at + 1)) {
        const bool beforeLineFeed = at + 1 < row.size() && row[at + 1] == u'\n';
        row[at] = beforeLineFeed ? QChar(0x200B) : QChar(u'\n');
    }
    return row;
}

void requireRow(int row, int last) {
    if (row < 0 || row > last) {
        throw std::out_of_range("No CSV row " + std::to_string(row));
    }
}

}  // namespace

void CsvRowModel::setRows(AdviceLogCsvRows rows) {
    beginResetModel();
    rows_ = std::move(rows);
    starts_ = {0};
    text_.clear();
    text_.squeeze();
    textMade_ = false;
    lastRow_ = -1;
    lastRowText_.clear();
    madeRows_ = 0;
    endResetModel();
    emit rowsChanged();
}

int CsvRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant CsvRowModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        role != Qt::DisplayRole) {
        return {};
    }
    return shownRow(row(index.row()));
}

QHash<int, QByteArray> CsvRowModel::roleNames() const {
    return {{Qt::DisplayRole, "display"}};
}

QString CsvRowModel::row(int row) const {
    requireRow(row, rowCount() - 1);
    if (row != lastRow_) {
        QString text;
        listToCsv.appendRow(text, rows_.cells(static_cast<std::size_t>(row)));
        text.chop(1);
        ++madeRows_;
        lastRow_ = row;
        lastRowText_ = std::move(text);
    }
    return lastRowText_;
}

const QString& CsvRowModel::text() const {
    if (!textMade_) {
        const int rows = rowCount();
        QString text;
        std::vector<qint64> starts = {0};
        starts.reserve(static_cast<std::size_t>(rows) + 1);
        for (int row = 0; row < rows; ++row) {
            listToCsv.appendRow(text, rows_.cells(static_cast<std::size_t>(row)));
            starts.push_back(text.size());
            if (row == 1) {
                // Room for every row at a quarter more than the first log's, so that the text
                // of many logs is not copied again each time it outgrows its memory.
                const auto rowLength = static_cast<double>(starts[2] - starts[1]);
                reserveLargeText(
                    text, text.size() + static_cast<qsizetype>(rowLength * 1.25 * (rows - 2)));
            }
        }
        madeRows_ += rows;
        starts_ = std::move(starts);
        text_ = std::move(text);
        textMade_ = true;
    }
    return text_;
}

qint64 CsvRowModel::rowStart(int row) const {
    requireRow(row, rowCount());
    measureUpTo(row);
    return starts_[static_cast<std::size_t>(row)];
}

void CsvRowModel::measureUpTo(int row) const {
    while (static_cast<int>(starts_.size()) <= row) {
        const int measured = static_cast<int>(starts_.size()) - 1;
        starts_.push_back(starts_.back() + rowLength(measured) + 1);
    }
}

}  // namespace tavrel
