#include "desktop/uncaught_error.h"

#include <cstdio>
#include <string>

namespace desktop {
namespace {

std::string textOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "an exception that is no std::exception";
    }
}

}  // namespace

void reportUncaughtError(std::exception_ptr error) {
    std::fprintf(stderr, "Unhandled exception: %s\n", textOf(error).c_str());
    std::fflush(stderr);
}

}  // namespace desktop
