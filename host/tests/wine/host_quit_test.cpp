// Starts Pellix under Wine and posts a quit message to its thread while the window is open, so
// that the window object, not the window's destruction, releases the engine.

#include "wine_run.h"

#include <gtest/gtest.h>

#include <iterator>

namespace host_tests {
namespace {

TEST(HostQuitTest, QuitWhileTheWindowIsOpenReleasesTheEngineBeforeItsWindowAndExitsWithZero) {
    const WineRun& run =
        sharedRun("QuitWhileOpen", {96, QStringLiteral("0"), {}, true, QStringLiteral("quit")});

    ASSERT_TRUE(run.finished) << run.errors;
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(linesStartingWith(run.report, "error "), Lines{});
    ASSERT_EQ(linesStartingWith(run.report, "view-controller-destroy").size(), 1u);
    const std::size_t destroyed = indexOf(run.report, "view-controller-destroy");
    EXPECT_LT(indexOf(run.report, "quitting"), destroyed);
    // The engine never saw the window go, and heard nothing of it once it was being destroyed.
    EXPECT_EQ(indexOf(run.report, "window-message 0x0002"), run.report.size());
    const Lines afterwards(run.report.begin() + static_cast<std::ptrdiff_t>(destroyed + 1),
                           run.report.end());
    EXPECT_EQ(linesStartingWith(afterwards, "window-message "), Lines{});
}

}  // namespace
}  // namespace host_tests
