#pragma once

#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

namespace tavrel {

// The rows of cells of the advice logs' CSV: the header row of the column names "ts", "sales",
// "cogs", "labor", "expense", "gm", "om" and "note", then one row for each log of box
// "adviceLogs", in the box's key order. A log's cells are made from it when its row is asked
// for, so that the rows of many logs cost what is read of them. Copies share the logs.
class AdviceLogCsvRows {
  public:
    // No rows at all.
    AdviceLogCsvRows();

    // The rows of the logs that box "adviceLogs" holds now; logs that the box gets or drops
    // later do not show. Throws the engine's error when the box is not open, and TypeError when
    // a log is neither a map nor null or one of its keys is not text.
    static AdviceLogCsvRows ofStoredLogs();

    // The rows, the header included.
    std::size_t size() const;
    // The cells of `row`, one for each column: a log's field as cell text (a text unchanged, a
    // number's shortest round-trip text, "true" or "false"), the empty cell for a missing or
    // null field and for every field of a null log. They hold until the next call.
    // REQUIRES: row < size(), else std::out_of_range.
    const std::vector<QString>& cells(std::size_t row) const;

  private:
    struct Logs;

    std::shared_ptr<Logs> logs_;
};

}  // namespace tavrel
