/*
 * Turns a failed ICU status into an exception carrying the caller's context and ICU's error name.
 */
#include "pages/dashboard/icu_status.h"

#include <stdexcept>
#include <string>

namespace tavrel {

void checkIcuStatus(UErrorCode status, const char* what) {
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string(what) + ": " + u_errorName(status));
    }
}

}  // namespace tavrel
