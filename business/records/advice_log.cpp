/*
 * Builds the key and the stored map of one advice log from a save's time, tone and amounts.
 */
#include "records/advice_log.h"

#include "rules/advice_engine.h"
#include "rules/kpi.h"

namespace tavrel {

QString adviceLogKey(std::int64_t ts, CoachTone tone) {
    return QString::number(ts) + QLatin1Char('_') + coachToneName(tone);
}

arvex::MapRef makeAdviceLog(std::int64_t ts, CoachTone tone, const AdviceInput& amounts) {
    const KpiMap kpi = computeKpi(amounts);
    // The score is the operating margin times 100: an om of 0.125 gives a score of 12.5.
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

}  // namespace tavrel
