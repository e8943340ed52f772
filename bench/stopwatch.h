#pragma once

// Wall-clock timing of one run, and the median of repeated runs.

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace tavrel::bench {

class Stopwatch {
  public:
    Stopwatch() : start_(std::chrono::steady_clock::now()) {}

    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

  private:
    std::chrono::steady_clock::time_point start_;
};

// Calls `run` `runs` times; each call does its own setup and returns the seconds of the part it
// timed. Returns the median.
inline double medianSeconds(int runs, const std::function<double()>& run) {
    std::vector<double> seconds;
    for (int index = 0; index < runs; ++index) {
        seconds.push_back(run());
    }
    std::sort(seconds.begin(), seconds.end());
    const std::size_t middle = seconds.size() / 2;
    return seconds.size() % 2 == 1 ? seconds[middle] : (seconds[middle - 1] + seconds[middle]) / 2;
}

}  // namespace tavrel::bench
