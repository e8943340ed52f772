#pragma once

// Wall-clock timing of one run, and the median of repeated runs.

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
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

inline double median(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    const std::size_t middle = seconds.size() / 2;
    return seconds.size() % 2 == 1 ? seconds[middle] : (seconds[middle - 1] + seconds[middle]) / 2;
}

// Calls `run` `runs` times; each call does its own setup and returns the seconds of the part it
// timed. Returns the median.
inline double medianSeconds(int runs, const std::function<double()>& run) {
    std::vector<double> seconds;
    for (int index = 0; index < runs; ++index) {
        seconds.push_back(run());
    }
    return median(std::move(seconds));
}

// The same for several sides, taken in turn within each round, so that a machine whose speed
// drifts slows every side alike. Returns each side's median, in the order of `sides`.
inline std::vector<double> interleavedMedianSeconds(
    int runs, const std::vector<std::function<double()>>& sides) {
    std::vector<std::vector<double>> seconds(sides.size());
    for (int index = 0; index < runs; ++index) {
        for (std::size_t side = 0; side < sides.size(); ++side) {
            seconds[side].push_back(sides[side]());
        }
    }
    std::vector<double> medians;
    for (std::vector<double>& side : seconds) {
        medians.push_back(median(std::move(side)));
    }
    return medians;
}

}  // namespace tavrel::bench
