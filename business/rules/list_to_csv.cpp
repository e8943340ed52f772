#include "rules/list_to_csv.h"

namespace tavrel {

QString ListToCsv::convert(const std::vector<std::vector<QString>>& rows) const {
    QString csv;
    for (const std::vector<QString>& row : rows) {
        for (std::size_t index = 0; index < row.size(); ++index) {
            if (index > 0) {
                csv += u',';
            }
            csv += _escape(row[index]);
        }
        csv += u'\n';
    }
    return csv;
}

QString ListToCsv::_escape(const QString& cell) {
    const bool quoted =
        cell.contains(u',') || cell.contains(u'"') || cell.contains(u'\n') || cell.contains(u'\r');
    if (!quoted) {
        return cell;
    }
    QString escaped = cell;
    escaped.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

}  // namespace tavrel
