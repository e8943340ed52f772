#pragma once

// The records that every side of the benchmarks stores: advice logs as the home screen saves
// them, one map per save, under the key "<ts>_<tone>".

#include "arvex/key.h"
#include "arvex/value.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrel::bench {

struct AdviceLogRecord {
    arvex::Key key;
    // A map as makeAdviceLog makes it.
    arvex::Value value;
};

// `count` saves a few minutes apart, with varied amounts and tones, all keys distinct. The
// same seed gives the same records.
std::vector<AdviceLogRecord> makeAdviceLogs(std::size_t count, std::uint32_t seed = 1);

// The same save made again later: new amounts and time stamp under the same key.
AdviceLogRecord resaved(const AdviceLogRecord& record, std::uint32_t seed);

}  // namespace tavrel::bench
