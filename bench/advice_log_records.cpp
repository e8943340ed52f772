/*
 * Builds repeatable advice-log records for the benchmarks from one seeded Mersenne Twister.
 * makeAdviceLogs moves a time stamp forward by random pauses and picks a tone for each save.
 * resaved reads "ts" and "tone" back out of a saved map and builds a new map with fresh amounts
 * under the same key. The order of draws fixes the records for a seed.
 */
#include "advice_log_records.h"

#include "records/advice_log.h"
#include "rules/advice_input.h"
#include "rules/coach_tone.h"

#include <QString>

#include <cmath>
#include <random>

namespace tavrel::bench {

namespace {

// 2024-01-01 00:00 UTC.
constexpr std::int64_t kFirstSave = 1704067200000;

// Amounts in whole yen, as typed: sales from 100 thousand to 20 million, costs as shares of it.
AdviceInput amounts(std::mt19937& random) {
    std::uniform_int_distribution<std::int64_t> sales(100'000, 20'000'000);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    AdviceInput input;
    input.sales = static_cast<double>(sales(random));
    // Costs are drawn as shares of sales and rounded: cogs 20% to 70%, labor 5% to 35%, expense 2%
    // to 22%. For example, sales of 1,000,000 with a share of 0.5 give cogs of 450,000.
    input.cogs = std::round(input.sales * (0.2 + 0.5 * share(random)));
    input.labor = std::round(input.sales * (0.05 + 0.3 * share(random)));
    input.expense = std::round(input.sales * (0.02 + 0.2 * share(random)));
    return input;
}

}  // namespace

std::vector<AdviceLogRecord> makeAdviceLogs(std::size_t count, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int64_t> pause(60'000, 3'600'000);
    std::uniform_int_distribution<int> toneIndex(0, 2);
    std::vector<AdviceLogRecord> records;
    records.reserve(count);
    std::int64_t ts = kFirstSave;
    for (std::size_t index = 0; index < count; ++index) {
        // Pauses are 1 to 60 minutes and never zero, so ts rises on every step and no two records
        // share a ts. Each step draws the pause, then the tone, then four amounts; reordering
        // these draws changes the records for a seed.
        ts += pause(random);
        const auto tone = static_cast<CoachTone>(toneIndex(random));
        records.push_back(
            {adviceLogKey(ts, tone), arvex::Value(makeAdviceLog(ts, tone, amounts(random)))});
    }
    return records;
}

AdviceLogRecord resaved(const AdviceLogRecord& record, std::uint32_t seed) {
    std::mt19937 random(seed);
    const arvex::Map& saved = *record.value.as<arvex::MapRef>();
    // The value must be a map with "ts" and "tone" entries, because both finds are dereferenced
    // directly.
    const std::int64_t ts = saved.find(arvex::Value("ts"))->as<std::int64_t>();
    const QString toneName = saved.find(arvex::Value("tone"))->as<QString>();
    // When the stored name matches none of the three tones, the tone stays dry.
    CoachTone tone = CoachTone::dry;
    for (const CoachTone candidate : {CoachTone::dry, CoachTone::gentle, CoachTone::hot}) {
        if (coachToneName(candidate) == toneName) {
            tone = candidate;
        }
    }
    return {record.key, arvex::Value(makeAdviceLog(ts, tone, amounts(random)))};
}

}  // namespace tavrel::bench
