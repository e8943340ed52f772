#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrel {

// The margins of the advice logs in box "adviceLogs" that were saved after a moment, in the
// order of their times, for the dashboard. A log's margins are read from it when asked for.
class LoggedMargins {
  public:
    // The logs whose "ts" (milliseconds since the epoch; 0 when missing or null) is later than
    // `afterMilliseconds`, sorted by it; logs of the same time in no given order. A null log
    // counts as an empty map. Throws the engine's error when the box is not open, and TypeError
    // when a log is neither a map nor null, when one of its keys is not text, or when its "ts"
    // is neither null nor an integer.
    static LoggedMargins savedAfter(std::int64_t afterMilliseconds);

    LoggedMargins(LoggedMargins&&) noexcept;
    LoggedMargins& operator=(LoggedMargins&&) noexcept;
    ~LoggedMargins();

    std::size_t size() const;
    // Of the log at `index` in time order: its "ts", and its "gm" and "om" as fractions, 0 when
    // missing or null; a margin of another kind throws TypeError.
    // REQUIRES: index < size(), else std::out_of_range.
    std::int64_t ts(std::size_t index) const;
    double grossMargin(std::size_t index) const;
    double operatingMargin(std::size_t index) const;

  private:
    struct Log;

    LoggedMargins();

    std::vector<Log> logs_;
};

}  // namespace tavrel
