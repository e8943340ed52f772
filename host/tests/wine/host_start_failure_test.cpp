// Starts Pellix under Wine with starts that fail: without its application library, so that no
// engine can be made, and with a probe whose entry routine fails.

#include "wine_run.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(HostStartFailureTest, EntryRoutineThatFailsEndsTheProcessWithOneUnshown) {
    const WineRun& run = sharedRun("FailingEntryRoutine",
                                   {96, QStringLiteral("0"), {}, true, QStringLiteral("throw")});

    ASSERT_TRUE(run.finished) << run.errors;
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_NE(run.errors.find("Unhandled exception: The probe's start-up fails."),
              std::string::npos)
        << run.errors;
    // The probe watched for frames and for the show before it failed: neither came.
    const std::size_t failed = indexOf(run.report, "entry-routine-failed");
    ASSERT_LT(indexOf(run.report, "throwing"), failed);
    EXPECT_EQ(failed, run.report.size() - 1);
    EXPECT_EQ(linesStartingWith(run.report, "frame "), Lines{});
    EXPECT_EQ(linesStartingWith(run.report, "ShowWindow "), Lines{});
}

}  // namespace
}  // namespace host_tests
