/*
 * Writes CSV text one row at a time. convert hands each row to appendRow, which wraps only the
 * cells that needsQuotes flags.
 */
#include "rules/list_to_csv.h"

namespace tavrel {

namespace {

// Only these four characters force quotes; an empty cell or one with spaces is written bare.
bool needsQuotes(const QString& cell) {
    for (const QChar c : cell) {
        if (c == u',' || c == u'"' || c == u'\n' || c == u'\r') {
            return true;
        }
    }
    return false;
}

}  // namespace

QString ListToCsv::convert(const std::vector<std::vector<QString>>& rows) const {
    QString csv;
    for (const std::vector<QString>& row : rows) {
        appendRow(csv, row);
    }
    return csv;
}

void ListToCsv::appendRow(QString& csv, const std::vector<QString>& row) const {
    for (std::size_t index = 0; index < row.size(); ++index) {
        if (index > 0) {
            csv += u',';
        }
        // A plain cell is written as it is, without the copy that _escape would give back.
        const QString& cell = row[index];
        if (needsQuotes(cell)) {
            csv += _escape(cell);
        } else {
            csv += cell;
        }
    }
    csv += u'\n';
}

QString ListToCsv::_escape(const QString& cell) {
    if (!needsQuotes(cell)) {
        return cell;
    }
    QString escaped = cell;
    // Doubling comes before wrapping: the cell a"b becomes "a""b".
    escaped.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

}  // namespace tavrel
