#pragma once

#include "app_runner.h"

#include <QProcess>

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

// Whether the runner ended normally with status 0, its error output clean as above.
inline ::testing::AssertionResult endedCleanly(const AppRunner& runner) {
    if (runner.exitStatus() != QProcess::NormalExit || runner.exitCode() != 0) {
        return ::testing::AssertionFailure()
               << (runner.exitStatus() == QProcess::NormalExit ? "ended" : "crashed")
               << " with status " << runner.exitCode() << '\n'
               << runner.errors();
    }
    return withoutErrorsOrQmlWarnings(runner);
}

}  // namespace tavrel::testing
