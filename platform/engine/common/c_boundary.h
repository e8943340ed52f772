#pragma once

#include <exception>
#include <utility>

namespace desktop::common {

// Writes "<operation>: <reason>" to the standard error stream, at once.
void reportFailure(const char* operation, const char* reason);

// Runs one call of the C interface, which cannot throw: the reason of a failure is reported
// under the operation's name and the caller gets `failed`.
template <class Result, class Call>
Result callFromC(const char* operation, Result failed, Call&& call) {
    try {
        return std::forward<Call>(call)();
    } catch (const std::exception& error) {
        reportFailure(operation, error.what());
        return failed;
    }
}

// The same for a call that returns nothing: after a failure, the call just ends.
template <class Call>
void callFromC(const char* operation, Call&& call) {
    try {
        std::forward<Call>(call)();
    } catch (const std::exception& error) {
        reportFailure(operation, error.what());
    }
}

}  // namespace desktop::common
