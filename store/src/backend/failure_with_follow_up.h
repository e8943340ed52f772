#pragma once

// The error of a failed step when the step meant to undo it failed as well: the first error, of
// its own exact type, with what else failed added to its message. A system or file-system error
// keeps its code, and a file-system error its paths, so that a caller that looks at them sees
// the first failure.

#include <exception>
#include <string_view>

namespace arvex {

// Throws `error` again, its message followed by "; <followUpStep> failed too: " and the
// message of `followUp`. `error` keeps its exact type when it is ArvexError, FormatError,
// std::filesystem::filesystem_error, std::system_error, or std::logic_error or
// std::runtime_error or one of their standard kinds that carry only a message. Any other error,
// such as std::bad_alloc, has no message to add to and passes on unchanged.
[[noreturn]] void rethrowWithFollowUp(std::exception_ptr error, std::exception_ptr followUp,
                                      std::string_view followUpStep);

}  // namespace arvex
