#pragma once

// How numbers come back from the box file: integers through their nearest float64, date-times
// to the millisecond.

#include <cstdint>
#include <limits>

namespace arvex::format {

// The integer that the reader gives back for a finite stored float64: the fraction cut off,
// towards zero, and values beyond the int64 range saturated.
inline std::int64_t integerOfFloat64(double number) {
    // 2 to the 63rd: the first double above the int64 range; its negation is the minimum.
    constexpr double kBound = 9223372036854775808.0;
    if (number >= kBound) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (number < -kBound) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(number);
}

// The integer of a stored float64, of an integer alone or in a list: integerOfFloat64 of a
// finite one; NaN and the infinities throw std::domain_error.
std::int64_t integerOfStored(double stored);

// The whole milliseconds of an instant in microseconds, rounded towards the past, so that
// -1 microsecond is -1 millisecond.
inline std::int64_t floorMilliseconds(std::int64_t microseconds) {
    const std::int64_t truncated = microseconds / 1000;
    return microseconds % 1000 < 0 ? truncated - 1 : truncated;
}

}  // namespace arvex::format
