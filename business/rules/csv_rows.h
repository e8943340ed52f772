#pragma once

#include <QStringView>

#include <vector>

namespace tavrel {

// Where one row of CSV text lies: from `start`, `length` characters, without the LF that ends it.
struct CsvRow {
    qsizetype start;
    qsizetype length;

    friend bool operator==(const CsvRow&, const CsvRow&) = default;
};

// The rows of CSV text as ListToCsv writes them: a row ends at an LF outside double quotes; an
// LF or CR inside a quoted cell belongs to its row. A last row without its LF still counts;
// the empty text has no rows.
std::vector<CsvRow> csvRows(QStringView csv);

}  // namespace tavrel
