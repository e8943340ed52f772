#pragma once

#include <exception>
#include <string>

namespace desktop::common {

// What a UI toolkit prints for an error that escaped the application with nobody left to
// handle it: "Unhandled exception: " and the error's text. REQUIRES: error is not null.
inline std::string uncaughtErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return std::string("Unhandled exception: ") + exception.what();
    } catch (...) {
        return "Unhandled exception: an exception that is no std::exception";
    }
}

}  // namespace desktop::common
