#pragma once

// The two date-time kinds of value.

#include <cstdint>

namespace arvex {

// A point in time, to the microsecond, held either in UTC or in local time.
struct DateTime {
    std::int64_t microsecondsSinceEpoch = 0;
    bool isUtc = false;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// A date-time that was stored without its zone; it is always held in local time.
struct DateTimeWithoutTZ : DateTime {
    DateTimeWithoutTZ() = default;
    explicit DateTimeWithoutTZ(std::int64_t microseconds) : DateTime{microseconds, false} {}
};

}  // namespace arvex
