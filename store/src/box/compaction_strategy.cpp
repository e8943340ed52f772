/*
 * Decides compaction from the count of live keys and the count of superseded frames; both limits
 * are strict.
 */
#include "box/compaction_strategy.h"

#include <limits>

namespace arvex {

namespace {

constexpr std::int64_t kDeletedThreshold = 60;
constexpr double kDeletedRatio = 0.15;

}  // namespace

bool defaultCompactionStrategy(std::size_t entries, std::int64_t deletedEntries) {
    const double ratio = entries == 0
                             ? std::numeric_limits<double>::infinity()
                             : static_cast<double>(deletedEntries) / static_cast<double>(entries);
    // With 100 keys and 61 superseded frames the ratio is 0.61, so this returns true; with 1000
    // keys and 100 superseded frames it is 0.10, so false.
    return deletedEntries > kDeletedThreshold && ratio > kDeletedRatio;
}

}  // namespace arvex
