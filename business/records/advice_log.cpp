#include "records/advice_log.h"

#include "records/cell_text.h"
#include "records/stored_number.h"
#include "records/text_keyed_map.h"
#include "records/type_error.h"
#include "rules/advice_engine.h"
#include "rules/kpi.h"

#include <string>
#include <vector>

namespace tavrel {
namespace {

// What every error about a stored log calls it.
constexpr char logName[] = "An advice log";
const std::string grossMarginName = std::string(logName) + "'s \"gm\"";
const std::string operatingMarginName = std::string(logName) + "'s \"om\"";

}  // namespace

QString adviceLogKey(std::int64_t ts, CoachTone tone) {
    return QString::number(ts) + QLatin1Char('_') + coachToneName(tone);
}

arvex::MapRef makeAdviceLog(std::int64_t ts, CoachTone tone, const AdviceInput& amounts) {
    const KpiMap kpi = computeKpi(amounts);
    const double om = kpi.at(u"om");
    return arvex::Map::make({
        {"ts", ts},
        {"tone", coachToneName(tone)},
        {"sales", amounts.sales},
        {"cogs", amounts.cogs},
        {"labor", amounts.labor},
        {"expense", amounts.expense},
        {"gp", kpi.at(u"gp")},
        {"op", kpi.at(u"op")},
        {"gm", kpi.at(u"gm")},
        {"om", om},
        {"score", om * 100},
        {"advice", AdviceEngine::generate(kpi, tone)},
        {"updatedAt", ts},
    });
}

double AdviceLogMargins::grossMargin() const {
    return storedNumberOr(gm, 0, grossMarginName.c_str());
}

double AdviceLogMargins::operatingMargin() const {
    return storedNumberOr(om, 0, operatingMarginName.c_str());
}

AdviceLogMarginsReader::AdviceLogMarginsReader() : fields_({"ts", "gm", "om"}, logName) {}

AdviceLogMargins AdviceLogMarginsReader::read(const arvex::Value& log) {
    const std::vector<const arvex::Value*>& fields = fields_.read(log);
    AdviceLogMargins margins{0, fields[1], fields[2]};
    if (const arvex::Value* ts = fields[0]; ts != nullptr && !ts->isNull()) {
        if (!ts->holds<std::int64_t>()) {
            throw TypeError(std::string(logName) +
                            "'s \"ts\" is not an integer: " + ts->toString().toStdString());
        }
        margins.ts = ts->asInt();
    }
    return margins;
}

const std::vector<QString>& adviceLogCsvColumns() {
    static const std::vector<QString> columns = {"ts",      "sales", "cogs", "labor",
                                                 "expense", "gm",    "om",   "note"};
    return columns;
}

AdviceLogCsvReader::AdviceLogCsvReader()
    : fields_(adviceLogCsvColumns(), logName), cells_(adviceLogCsvColumns().size()) {}

const std::vector<QString>& AdviceLogCsvReader::read(const arvex::Value& log) {
    const std::vector<const arvex::Value*>& fields = fields_.read(log);
    for (std::size_t index = 0; index < fields.size(); ++index) {
        cells_[index] = fields[index] != nullptr ? cellText(*fields[index]) : QString();
    }
    return cells_;
}

}  // namespace tavrel
