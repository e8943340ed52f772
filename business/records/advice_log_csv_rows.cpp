#include "records/advice_log_csv_rows.h"

#include "records/advice_log.h"
#include "records/app_boxes.h"
#include "records/cell_text.h"
#include "records/text_keyed_map.h"

#include "arvex/box.h"
#include "arvex/value.h"

#include <stdexcept>
#include <string>

namespace tavrel {
namespace {

const std::vector<QString>& columns() {
    static const std::vector<QString> names = {"ts",      "sales", "cogs", "labor",
                                               "expense", "gm",    "om",   "note"};
    return names;
}

}  // namespace

// The logs as the box held them: the values share their maps with its index, and stay when the
// index lets them go.
struct AdviceLogCsvRows::Logs {
    std::vector<arvex::Value> values;
    TextKeyedFieldReader fields{columns(), adviceLogName};
    std::vector<QString> cells = std::vector<QString>(columns().size());
};

AdviceLogCsvRows::AdviceLogCsvRows() = default;

AdviceLogCsvRows AdviceLogCsvRows::ofStoredLogs() {
    const std::shared_ptr<arvex::Box> box = adviceLogsBox();
    auto logs = std::make_shared<Logs>();
    logs->values.reserve(box->length());
    for (const arvex::Value& log : box->values()) {
        // Checked now, so that a log of another shape fails the rows before any is shown.
        logs->fields.check(log);
        logs->values.push_back(log);
    }
    AdviceLogCsvRows rows;
    rows.logs_ = std::move(logs);
    return rows;
}

std::size_t AdviceLogCsvRows::size() const {
    return logs_ != nullptr ? logs_->values.size() + 1 : 0;
}

const std::vector<QString>& AdviceLogCsvRows::cells(std::size_t row) const {
    if (row >= size()) {
        throw std::out_of_range("No CSV row " + std::to_string(row) + " of " +
                                std::to_string(size()));
    }
    if (row == 0) {
        return columns();
    }
    const std::vector<const arvex::Value*>& fields = logs_->fields.read(logs_->values.at(row - 1));
    for (std::size_t index = 0; index < fields.size(); ++index) {
        logs_->cells[index] = fields[index] != nullptr ? cellText(*fields[index]) : QString();
    }
    return logs_->cells;
}

}  // namespace tavrel
