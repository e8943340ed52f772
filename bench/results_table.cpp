/*
 * Formats benchmark numbers as text and prints the rows as a Markdown table. The number helpers
 * use the English locale, so thousands are grouped with commas. print writes the header and then
 * one line per row, in the order the rows were added.
 */
#include "results_table.h"

#include <QLocale>

namespace tavrel::bench {

namespace {

QString cell(const QString& text) {
    // An empty field prints as a dash, so no table cell is left blank.
    return text.isEmpty() ? QStringLiteral("—") : text;
}

QString milliseconds(double seconds) {
    // For example, 0.01234 seconds becomes "12.3 ms".
    return QLocale(QLocale::English).toString(seconds * 1000, 'f', 1) + QStringLiteral(" ms");
}

}  // namespace

QString grouped(double number) {
    return QLocale(QLocale::English).toString(number, 'f', 0);
}

QString times(double ratio) {
    return QString::number(ratio, 'f', 2) + QStringLiteral("×");
}

QString atLeast(double ratio, double goal) {
    // A ratio exactly equal to the goal counts as met; the goal prints in Qt's default number
    // form, so 1 shows as "1".
    return QStringLiteral("≥ %1×: %2").arg(goal).arg(ratio >= goal ? "met" : "short");
}

QString atMost(double ratio, double goal) {
    return QStringLiteral("≤ %1×: %2").arg(goal).arg(ratio <= goal ? "met" : "short");
}

void ResultsTable::print(std::ostream& out) const {
    out << "| Workload | Side | Median time | Throughput | Arvex against it | Goal |\n"
        << "|---|---|---:|---:|---:|---|\n";
    QString previousWorkload;
    for (const ResultRow& row : rows_) {
        // The workload name appears only on the first of a run of rows with the same name. Rows of
        // one workload must therefore be added one after another.
        const QString workload = row.workload == previousWorkload ? QString() : row.workload;
        previousWorkload = row.workload;
        out << "| " << workload.toStdString() << " | " << row.side.toStdString() << " | "
            << (row.seconds > 0 ? milliseconds(row.seconds) : cell({})).toStdString() << " | "
            << cell(row.throughput).toStdString() << " | " << cell(row.comparison).toStdString()
            << " | " << cell(row.goal).toStdString() << " |\n";
    }
}

}  // namespace tavrel::bench
