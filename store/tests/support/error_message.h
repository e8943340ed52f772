#pragma once

// The message of the engine's own error, for tests that check its exact text.

#include "arvex/arvex_error.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>

namespace arvex::testing {

// The message of the ArvexError that `call` throws; the test fails when it throws none.
inline QString messageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const ArvexError& error) {
        return error.message();
    }
    ADD_FAILURE() << "no ArvexError";
    return {};
}

}  // namespace arvex::testing
