#pragma once

#include "app_runner.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrel::testing {

// Whether the runner's error output holds neither an uncaught error nor a QML warning (any line
// that names a .qml file: a binding, type or reference warning of a page or component).
inline ::testing::AssertionResult withoutErrorsOrQmlWarnings(const AppRunner& runner) {
    const std::string errors = runner.errors();
    if (errors.find(uncaughtErrorOutput.toStdString()) != std::string::npos ||
        errors.find(".qml:") != std::string::npos) {
        return ::testing::AssertionFailure() << errors;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace tavrel::testing
