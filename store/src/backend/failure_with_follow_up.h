#pragma once

// The error of a failed step when the step meant to undo it failed as well: the first error,
// its message saying what else failed. A system error keeps its code, so that a caller that
// looks at the code sees the first failure.

#include <exception>
#include <string_view>

namespace arvex {

[[noreturn]] void rethrowWithFollowUp(std::exception_ptr error, std::exception_ptr followUp,
                                      std::string_view followUpStep);

}  // namespace arvex
