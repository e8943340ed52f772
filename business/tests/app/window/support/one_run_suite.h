#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tavrel::testing {

// A suite whose tests all check one run of the app: `make` runs it once, before the first test,
// and the run lives until the last one has ended. Starting the app in a window is slow, so the
// tests share what it showed instead of each starting it again.
template <typename SharedRun, std::unique_ptr<SharedRun> (*make)()>
class OneRunSuite : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { run_ = make().release(); }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }

    static const SharedRun& run() { return *run_; }
    // The error output of the run's runner, for runs of one runner.
    static std::string errors() { return run_->runner->errors(); }

  private:
    inline static SharedRun* run_ = nullptr;
};

}  // namespace tavrel::testing
