#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace tavrel {

// A clock of the pages: microseconds since 1970-01-01 00:00 UTC. Tests put fixed ones in.
using Clock = std::function<std::int64_t()>;

// The system clock, as a Clock.
inline std::int64_t systemMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Whole milliseconds of `microseconds`, rounded down also before 1970.
inline std::int64_t millisecondsOf(std::int64_t microseconds) {
    const std::int64_t quotient = microseconds / 1000;
    return microseconds % 1000 < 0 ? quotient - 1 : quotient;
}

}  // namespace tavrel
