#pragma once

#include <QString>

namespace tavrel {

// The exact binary value of `value`, rounded to `decimals` digits after the point, a value
// exactly halfway rounding away from zero. A negative value keeps its minus sign even when
// every shown digit is zero ("-0.0"); no thousands separators, no plus sign. NaN gives "NaN".
// A magnitude of 1e21 or more, the infinities included, gives the shortest text that reads
// back as the same double, in exponent form ("1e+21", "1.5e+22", "-Infinity").
// REQUIRES: 0 <= decimals <= 20, else std::invalid_argument.
QString fixedPoint(double value, int decimals);

}  // namespace tavrel
