#include "backend/failure_with_follow_up.h"

#include <stdexcept>
#include <string>
#include <system_error>

namespace arvex {

namespace {

std::string messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return caught.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

void rethrowWithFollowUp(std::exception_ptr error, std::exception_ptr followUp,
                         std::string_view followUpStep) {
    const std::string message =
        messageOf(error) + "; " + std::string(followUpStep) + " failed too: " + messageOf(followUp);
    try {
        std::rethrow_exception(error);
    } catch (const std::system_error& caught) {
        throw std::system_error(caught.code(), message);
    } catch (const std::exception&) {
        throw std::runtime_error(message);
    }
}

}  // namespace arvex
