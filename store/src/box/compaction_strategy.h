#pragma once

#include <cstddef>
#include <cstdint>

namespace arvex {

// Whether a box should rewrite its file: more than 60 superseded frames that also exceed 15 % of
// the live keys. With no keys the ratio is infinite, so the count alone decides.
bool defaultCompactionStrategy(std::size_t entries, std::int64_t deletedEntries);

}  // namespace arvex
