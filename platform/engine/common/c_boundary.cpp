/*
 * The line is flushed at once, so it shows even if the process ends right after.
 */
#include "c_boundary.h"

#include <cstdio>

namespace desktop::common {

void reportFailure(const char* operation, const char* reason) {
    std::fprintf(stderr, "%s: %s\n", operation, reason);
    std::fflush(stderr);
}

}  // namespace desktop::common
