// Starts Pellix under Wine without its application library, so that no engine can be made.

#include "wine_run.h"

#include <gtest/gtest.h>

namespace host_tests {
namespace {

TEST(HostStartFailureTest, WithoutAnEngineExitsWithOneAndRunsNoMessageLoop) {
    const WineRun& run = sharedRun("NoApplication", {96, QStringLiteral("0"), {}, false});

    // A message loop would wait for a window that is never shown: the run ends by itself.
    ASSERT_TRUE(run.finished) << run.errors;
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    // The window was made and themed; then the engine failed and nothing else started.
    EXPECT_EQ(linesStartingWith(run.report, "DwmSetWindowAttribute ").size(), 1u);
    EXPECT_EQ(linesStartingWith(run.report, "engine-"), Lines{"engine-create-failed"});
    EXPECT_EQ(linesStartingWith(run.report, "view-controller-"), Lines{});
    EXPECT_EQ(linesStartingWith(run.report, "registrar "), Lines{});
}

}  // namespace
}  // namespace host_tests
