#pragma once

#include <gtest/gtest.h>

#include <cmath>

namespace tavrel::testing {

// Equal as doubles are told apart by a reader of the text: NaN matches NaN, and 0 and -0
// differ.
inline ::testing::AssertionResult sameDouble(double actual, double expected) {
    const bool same = std::isnan(expected)
                          ? std::isnan(actual)
                          : actual == expected && std::signbit(actual) == std::signbit(expected);
    if (same) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << actual << ", expected " << expected;
}

}  // namespace tavrel::testing
