#include "records/advice_log.h"

#include "records/stored_number.h"
#include "rules/advice_engine.h"
#include "rules/kpi.h"
#include "rules/text_keyed_map.h"
#include "rules/type_error.h"

#include <vector>

namespace tavrel {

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
    return storedNumberOr(gm, 0, "An advice log's \"gm\"");
}

double AdviceLogMargins::operatingMargin() const {
    return storedNumberOr(om, 0, "An advice log's \"om\"");
}

AdviceLogMargins AdviceLogMarginsReader::read(const arvex::Value& log) {
    const std::vector<const arvex::Value*>& fields = fields_.read(log);
    AdviceLogMargins margins{0, fields[1], fields[2]};
    if (const arvex::Value* ts = fields[0]; ts != nullptr && !ts->isNull()) {
        if (!ts->holds<std::int64_t>()) {
            throw TypeError("An advice log's \"ts\" is not an integer: " +
                            ts->toString().toStdString());
        }
        margins.ts = ts->asInt();
    }
    return margins;
}

}  // namespace tavrel
