#pragma once

#include "arvex/value.h"

namespace tavrel {

// A stored number as a double, integers included; `fallback` when `value` is missing (nullptr)
// or null. Throws TypeError, named by `what`, for a value of another kind.
double storedNumberOr(const arvex::Value* value, double fallback, const char* what);

}  // namespace tavrel
