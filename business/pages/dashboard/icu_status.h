#pragma once

#include <unicode/utypes.h>

namespace tavrel {

// Throws std::runtime_error naming `what` and ICU's error when `status` is a failure.
void checkIcuStatus(UErrorCode status, const char* what);

}  // namespace tavrel
