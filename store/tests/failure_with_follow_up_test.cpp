// When the step that undoes a failed step fails too, the caller gets the first error, of its
// own exact type with its code and paths, and the follow-up's failure in its message.

#include "backend/failure_with_follow_up.h"

#include "arvex/arvex_error.h"
#include "arvex/format_error.h"

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <typeindex>
#include <typeinfo>

namespace arvex {
namespace {

using std::filesystem::filesystem_error;

// The first error's code, which must survive the rethrow.
const std::error_code kIoError = std::make_error_code(std::errc::io_error);
// The follow-up's code, distinct so that a swapped code would show.
const std::error_code kNoSpace = std::make_error_code(std::errc::no_space_on_device);

// The suffix rethrowWithFollowUp appends: "; " and the step name passed at the call, then " failed
// too: " and the follow-up's what().
const std::string kFollowUp =
    "; deleting the output failed too: Cannot delete out: No space left on device";

struct FirstError {
    const char* kind;
    std::function<void()> raise;
    // The exact dynamic type the caller must get, not just a base that would also catch it.
    std::type_index type;
    // The message of the error that reaches the caller: ArvexError's own message, else what().
    std::string expected;
};

// The first error as the failed step raised it.
std::exception_ptr raised(const FirstError& c) {
    try {
        c.raise();
    } catch (...) {
        return std::current_exception();
    }
    // Reached only if raise returns without throwing.
    return nullptr;
}

std::string messageOf(const std::exception& error) {
    // For ArvexError the check goes by message(), the text the expected strings are built from.
    if (const auto* engine = dynamic_cast<const ArvexError*>(&error)) {
        return engine->message().toStdString();
    }
    return error.what();
}

TEST(FailureWithFollowUp, KeepsTheFirstErrorsTypeCodeAndPathsAndNamesTheFollowUp) {
    // For system_error and filesystem_error the expected text is built by constructing the same
    // type with the suffixed message. Their what() adds the code's text and the paths in the
    // library's own form, which is then not spelled out here.
    const FirstError cases[] = {
        {"ArvexError", [] { throw ArvexError("Could not compact box: Unexpected EOF."); },
         typeid(ArvexError), "Could not compact box: Unexpected EOF." + kFollowUp},
        {"FormatError", [] { throw FormatError("Invalid UTF-8 byte at position 3"); },
         typeid(FormatError), "Invalid UTF-8 byte at position 3" + kFollowUp},
        {"range error", [] { throw std::range_error("Not enough bytes available."); },
         typeid(std::range_error), "Not enough bytes available." + kFollowUp},
        {"domain error", [] { throw std::domain_error("Cannot convert NaN"); },
         typeid(std::domain_error), "Cannot convert NaN" + kFollowUp},
        {"logic error", [] { throw std::logic_error("Frames of the box file overlap."); },
         typeid(std::logic_error), "Frames of the box file overlap." + kFollowUp},
        {"runtime error", [] { throw std::runtime_error("plain"); }, typeid(std::runtime_error),
         "plain" + kFollowUp},
        {"system error", [] { throw std::system_error(kIoError, "Cannot write box.arvex"); },
         typeid(std::system_error),
         std::system_error(kIoError, "Cannot write box.arvex" + kFollowUp).what()},
        {"file-system error without a path",
         [] { throw filesystem_error("Cannot flush directory", kIoError); },
         typeid(filesystem_error),
         filesystem_error("Cannot flush directory" + kFollowUp, kIoError).what()},
        {"file-system error, one path",
         [] { throw filesystem_error("Cannot create file", "/d/box.arvex", kIoError); },
         typeid(filesystem_error),
         filesystem_error("Cannot create file" + kFollowUp, "/d/box.arvex", kIoError).what()},
        {"file-system error, two paths",
         [] { throw filesystem_error("cannot rename", "/d/box.arvexc", "/d/box.arvex", kIoError); },
         typeid(filesystem_error),
         filesystem_error("cannot rename" + kFollowUp, "/d/box.arvexc", "/d/box.arvex", kIoError)
             .what()},
    };
    // ENOSPC, so its text in the suffix differs from the first error's I/O error.
    const auto followUp = std::make_exception_ptr(
        std::system_error(kNoSpace.value(), std::generic_category(), "Cannot delete out"));
    for (const FirstError& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::exception_ptr first = raised(c);
        try {
            // "deleting the output" is the step name that reappears in kFollowUp.
            rethrowWithFollowUp(first, followUp, "deleting the output");
        } catch (const std::exception& error) {
            // Type names are compared so that a rethrown base class, such as runtime_error for
            // range_error, fails.
            EXPECT_EQ(std::string(typeid(error).name()), c.type.name());
            EXPECT_EQ(messageOf(error), c.expected);
            if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
                // The code stays the first error's, not the follow-up's ENOSPC.
                EXPECT_EQ(system->code(), kIoError);
            }
            if (const auto* file = dynamic_cast<const filesystem_error*>(&error)) {
                try {
                    // Rethrows the untouched first error to read the paths it was raised with.
                    std::rethrow_exception(first);
                } catch (const filesystem_error& original) {
                    EXPECT_EQ(file->path1(), original.path1());
                    EXPECT_EQ(file->path2(), original.path2());
                }
            }
        }
    }
}

// An error without a message of its own to add to is passed on as it is.
TEST(FailureWithFollowUp, PassesAnErrorWithoutAMessageOnUnchanged) {
    // std::bad_alloc has no message of its own to extend, so the same type must come out.
    const auto first = std::make_exception_ptr(std::bad_alloc());
    const auto followUp = std::make_exception_ptr(std::runtime_error("also"));
    EXPECT_THROW(rethrowWithFollowUp(first, followUp, "tidying up"), std::bad_alloc);
    // Not a std::exception at all, and still passed on as the same int.
    const auto foreign = std::make_exception_ptr(42);
    EXPECT_THROW(rethrowWithFollowUp(foreign, followUp, "tidying up"), int);
}

}  // namespace
}  // namespace arvex
