#include "rules/csv_word.h"

#include <QRegularExpression>
#include <QString>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace tavrel {

namespace {

// A number as the cells write them, its sign and exponent included: "-0.05", "1e+21",
// "1735689600000", "-Infinity".
bool isNumber(QStringView cell) {
    static const QRegularExpression number(
        QStringLiteral(R"(^-?(\d+(\.\d+)?(e[+-]\d+)?|Infinity)$|^NaN$)"));
    return number.match(cell.toString()).hasMatch();
}

}  // namespace

TextSpan csvWordAt(QStringView row, qsizetype at) {
    at = std::clamp<qsizetype>(at, 0, row.size());
    // The cell: from the last comma outside double quotes before the place to the first at or
    // after it.
    TextSpan cell{0, row.size()};
    bool quoted = false;
    for (qsizetype index = 0; index < row.size(); ++index) {
        if (row[index] == u'"') {
            quoted = !quoted;
        } else if (row[index] == u',' && !quoted) {
            if (index >= at) {
                cell.end = index;
                break;
            }
            cell.start = index + 1;
        }
    }
    if (cell.start == cell.end) {
        return {at, at};
    }
    if (isNumber(row.mid(cell.start, cell.end - cell.start))) {
        return cell;
    }

    const qsizetype place = at - cell.start;
    const qsizetype length = cell.end - cell.start;
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, row.data() + cell.start, length);
    words.setPosition(place);
    const bool endsWord =
        words.isAtBoundary() && (words.boundaryReasons() & QTextBoundaryFinder::EndOfItem);
    qsizetype start = 0;
    qsizetype end = 0;
    if (place == length || endsWord) {
        end = place;
        start = words.toPreviousBoundary();
    } else {
        start = words.isAtBoundary() ? place : words.toPreviousBoundary();
        words.setPosition(place);
        end = words.toNextBoundary();
    }
    return {cell.start + start, cell.start + end};
}

}  // namespace tavrel
