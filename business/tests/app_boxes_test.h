#pragma once

#include "records/app_boxes.h"

#include "arvex/arvex.h"
#include "run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tavrel::testing {

// A test over the app's two boxes, opened as start-up opens them, in a folder of their own.
// The engine entry object is the process's: the boxes are closed again after each test, so that
// the next one opens them in its own folder.
class AppBoxesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        arvex::Arvex().init(folder_.path());
        logs_ = arvex::testing::runTask(arvex::Arvex().openBox(adviceLogsBoxName));
        prefs_ = arvex::testing::runTask(arvex::Arvex().openBox(prefsBoxName));
    }

    void TearDown() override {
        for (const std::shared_ptr<arvex::Box>& box : {logs_, prefs_}) {
            if (box) {
                arvex::testing::runTask(box->close());
            }
        }
    }

    QTemporaryDir folder_;
    std::shared_ptr<arvex::Box> logs_;
    std::shared_ptr<arvex::Box> prefs_;
};

}  // namespace tavrel::testing
