#include "backend/failure_with_follow_up.h"

#include "arvex/arvex_error.h"
#include "arvex/format_error.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <typeinfo>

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

// The text that `made` was given, recovered from its what(), which the library builds around
// that text; `probe` makes the same kind of error, with the same code and paths, around a given
// text. The whole what() when its form is not the expected one.
template <class Error, class Probe>
std::string givenText(const Error& made, const Probe& probe) {
    const std::string marker = "\x01";
    const std::string around = probe(marker).what();
    const std::string what = made.what();
    const std::size_t at = around.find(marker);
    if (at == std::string::npos) {
        return what;
    }
    const std::string prefix = around.substr(0, at);
    const std::string suffix = around.substr(at + marker.size());
    if (what.size() < prefix.size() + suffix.size() || !what.starts_with(prefix) ||
        !what.ends_with(suffix)) {
        return what;
    }
    return what.substr(prefix.size(), what.size() - prefix.size() - suffix.size());
}

[[noreturn]] void throwFileSystemError(const std::filesystem::filesystem_error& caught,
                                       const std::string& addition) {
    using std::filesystem::filesystem_error;
    const auto make = [&caught](const std::string& text) {
        if (!caught.path2().empty()) {
            return filesystem_error(text, caught.path1(), caught.path2(), caught.code());
        }
        if (!caught.path1().empty()) {
            return filesystem_error(text, caught.path1(), caught.code());
        }
        return filesystem_error(text, caught.code());
    };
    throw make(givenText(caught, make) + addition);
}

[[noreturn]] void throwSystemError(const std::system_error& caught, const std::string& addition) {
    const auto make = [&caught](const std::string& text) {
        return std::system_error(caught.code(), text);
    };
    throw make(givenText(caught, make) + addition);
}

// Throws a new E with the extended message when `caught` is exactly an E.
template <class E>
void throwIfExactly(const std::exception& caught, const std::string& addition) {
    if (typeid(caught) == typeid(E)) {
        throw E(caught.what() + addition);
    }
}

void throwExtended(const std::exception& caught, const std::string& addition) {
    const std::type_info& type = typeid(caught);
    if (type == typeid(ArvexError)) {
        throw ArvexError(static_cast<const ArvexError&>(caught).message() +
                         QString::fromStdString(addition));
    }
    if (type == typeid(std::filesystem::filesystem_error)) {
        throwFileSystemError(static_cast<const std::filesystem::filesystem_error&>(caught),
                             addition);
    }
    if (type == typeid(std::system_error)) {
        throwSystemError(static_cast<const std::system_error&>(caught), addition);
    }
    throwIfExactly<FormatError>(caught, addition);
    throwIfExactly<std::range_error>(caught, addition);
    throwIfExactly<std::overflow_error>(caught, addition);
    throwIfExactly<std::underflow_error>(caught, addition);
    throwIfExactly<std::runtime_error>(caught, addition);
    throwIfExactly<std::domain_error>(caught, addition);
    throwIfExactly<std::invalid_argument>(caught, addition);
    throwIfExactly<std::length_error>(caught, addition);
    throwIfExactly<std::out_of_range>(caught, addition);
    throwIfExactly<std::logic_error>(caught, addition);
}

}  // namespace

void rethrowWithFollowUp(std::exception_ptr error, std::exception_ptr followUp,
                         std::string_view followUpStep) {
    const std::string addition =
        "; " + std::string(followUpStep) + " failed too: " + messageOf(followUp);
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        throwExtended(caught, addition);
        // A kind without a message that could be extended: it passes on as it is.
        throw;
    }
}

}  // namespace arvex
