#pragma once

#include "arvex/value.h"

#include <QString>

namespace tavrel {

// The text of a stored value in a CSV cell: a text unchanged, an integer's decimal digits, a
// double's shortest round-trip text ("1000000.0", "0.4", "1e+21", "1.5e-7", "NaN",
// "-Infinity"), "true" or "false"; null gives the empty cell. Any other kind is written in its
// default text form.
QString cellText(const arvex::Value& value);

}  // namespace tavrel
