#include "rules/csv_rows.h"

namespace tavrel {

std::vector<CsvRow> csvRows(QStringView csv) {
    std::vector<CsvRow> rows;
    qsizetype start = 0;
    // Searches for the next LF and for a double quote before it, rather than looking at every
    // character: most rows have no quotes.
    qsizetype at = 0;
    while (at < csv.size()) {
        const qsizetype lineFeed = csv.indexOf(u'\n', at);
        const qsizetype end = lineFeed == -1 ? csv.size() : lineFeed;
        const qsizetype quote = csv.sliced(at, end - at).indexOf(u'"');
        if (quote != -1) {
            // The quoted part runs to the next double quote; a doubled one closes and opens
            // again, which the next search finds. Without a closing one, it runs to the end.
            const qsizetype closing = csv.indexOf(u'"', at + quote + 1);
            at = closing == -1 ? csv.size() : closing + 1;
            continue;
        }
        rows.push_back(CsvRow{start, end - start});
        start = end + 1;
        at = start;
    }
    if (start < csv.size()) {
        rows.push_back(CsvRow{start, csv.size() - start});
    }
    return rows;
}

}  // namespace tavrel
