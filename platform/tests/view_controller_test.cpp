/*
 * Checks that DesktopViewControllerCreate, given a width or height that cannot make a view,
 * returns null but still takes over the engine. The test calls release on the TestEngine first, so
 * TestEngine's destructor passes null to DesktopEngineDestroy, and afterwards no running engine is
 * current.
 */
#include "desktop/running_engine.h"
#include "desktop_engine.h"
#include "named_case.h"
#include "test_engine.h"

#include <gtest/gtest.h>

namespace {

// A case name plus the view size to try; in each case, one of the two values is zero or negative.
struct EmptySize : arvex::testing::NamedCase {
    int width;
    int height;
};

class ViewControllerTest : public ::testing::TestWithParam<EmptySize> {};

// A host hands the engine over and keeps nothing to free, whatever the outcome.
TEST_P(ViewControllerTest, TakesTheEngineOverEvenWhenNoViewCanBeMade) {
    desktop::testing::TestEngine engine;

    EXPECT_EQ(DesktopViewControllerCreate(GetParam().width, GetParam().height, engine.release()),
              nullptr);
    // The failed creation leaves no running engine behind.
    EXPECT_EQ(desktop::RunningEngine::current(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ViewControllerTest,
                         ::testing::Values(EmptySize{"NoWidth", 0, 720},
                                           EmptySize{"NegativeHeight", 1280, -1}),
                         arvex::testing::caseName);

}  // namespace
