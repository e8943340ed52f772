#pragma once

// The benchmark results as a Markdown table, one row per side of each workload.

#include <QString>

#include <ostream>
#include <vector>

namespace tavrel::bench {

struct ResultRow {
    QString workload;
    QString side;
    double seconds = 0;  // median of the runs; 0 for a row that is not timed
    QString throughput;  // "123,456 puts/s", "456 MB/s", or empty
    QString comparison;  // how Arvex compares with this side, empty on Arvex's own row
    QString goal;        // the goal for this comparison and whether it is met, or empty
};

class ResultsTable {
  public:
    void add(ResultRow row) { rows_.push_back(std::move(row)); }
    void print(std::ostream& out) const;

  private:
    std::vector<ResultRow> rows_;
};

// 123456.7 as "123,457".
QString grouped(double number);
// 1.234 as "1.23×".
QString times(double ratio);
// "≥ 1×: met" or "≥ 1×: short", for a ratio where higher is better.
QString atLeast(double ratio, double goal);
// "≤ 2×: met" or "≤ 2×: short", for a ratio where lower is better.
QString atMost(double ratio, double goal);

}  // namespace tavrel::bench
