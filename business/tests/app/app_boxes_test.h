#pragma once

#include "arvex/arvex.h"
#include "run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tavrel::testing {

// A test over the app's two boxes, opened as start-up opens them, in a folder of their own.
class AppBoxesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        arvex::Arvex().init(folder_.path());
        logs_ = arvex::testing::runTask(arvex::Arvex().openBox(QStringLiteral("adviceLogs")));
        prefs_ = arvex::testing::runTask(arvex::Arvex().openBox(QStringLiteral("prefs")));
    }

    QTemporaryDir folder_;
    std::shared_ptr<arvex::Box> logs_;
    std::shared_ptr<arvex::Box> prefs_;
};

}  // namespace tavrel::testing
