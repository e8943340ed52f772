#pragma once

// Byte images for tests: box files, frames and their parts.

#include <cstdint>
#include <vector>

namespace arvex::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes operator+(Bytes head, const Bytes& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The size as a file offset.
inline std::int64_t sizeOf(const Bytes& bytes) {
    return static_cast<std::int64_t>(bytes.size());
}

}  // namespace arvex::testing
