/*
 * Checks whether map keys would be given back by the reader as a different value, by working out
 * what each key reads back as. Integers go through their nearest float64, and both date-time kinds
 * lose their sub-millisecond part. `refuseKeysThatReadBackAsOne` hashes those read-back values in
 * map order and throws at the first clash.
 */
#include "format/read_back_keys.h"

#include "arvex/arvex_error.h"
#include "format/stored_numbers.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace arvex {

namespace {

// `dateTime` as the reader gives it back, of the same kind.
template <class SomeDateTime>
Value toMilliseconds(SomeDateTime dateTime) {
    // Floors to the millisecond and goes back to microseconds: -1500 µs floors to -2 ms and
    // becomes -2000 µs.
    dateTime.microsecondsSinceEpoch =
        format::floorMilliseconds(dateTime.microsecondsSinceEpoch) * 1000;
    return dateTime;
}

Value readBack(const Value& key) {
    if (const auto* integer = key.getIf<std::int64_t>()) {
        // 9007199254740993 (2^53 + 1) has no exact float64, so it comes back as 9007199254740992.
        return format::integerOfFloat64(static_cast<double>(*integer));
    }
    if (const auto* dateTime = key.getIf<DateTime>()) {
        return toMilliseconds(*dateTime);
    }
    if (const auto* dateTime = key.getIf<DateTimeWithoutTZ>()) {
        return toMilliseconds(*dateTime);
    }
    return key;
}

}  // namespace

bool changesOnReading(const Value& key) {
    // Other kinds come back as they are; texts with a lone surrogate are refused.
    const bool mayChange =
        key.holds<std::int64_t>() || key.holds<DateTime>() || key.holds<DateTimeWithoutTZ>();
    // Only these three kinds are rewritten by `readBack`, so any other kind reports no change.
    return mayChange && !(readBack(key) == key);
}

void refuseKeysThatReadBackAsOne(const Map& map) {
    std::unordered_map<Value, std::size_t, ValueHash> readBackKeys;
    readBackKeys.reserve(map.size());
    for (std::size_t i = 0; i < map.size(); ++i) {
        // The first index stays stored for each read-back key, so the error names the earlier key
        // before the later one.
        const auto [earlier, isNew] = readBackKeys.try_emplace(readBack(map.keyAt(i)), i);
        if (!isNew) {
            throw ArvexError(
                QStringLiteral("Cannot write a map whose keys %1 and %2 would be read "
                               "back as one: integers come back as their nearest "
                               "float64, date-times to the millisecond")
                    .arg(map.keyAt(earlier->second).toString(), map.keyAt(i).toString()));
        }
    }
}

}  // namespace arvex
