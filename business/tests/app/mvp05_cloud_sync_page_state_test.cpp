// The cloud-sync page's state without a window: the count of advice logs that it reads when it
// is made, with the boxes of the process's engine entry object opened in a fresh folder for each
// test.

#include "pages/cloud_sync/mvp05_cloud_sync_page_state.h"
#include "app_boxes_test.h"
#include "pages/home/kurvo_home_page_state.h"

#include "arvex/arvex.h"
#include "run_task.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace tavrel {
namespace {

using arvex::testing::runTask;

class Mvp05CloudSyncPageStateTest : public testing::AppBoxesTest {
  protected:
    // Saves on the home page `times` times at one and the same moment, and waits for the saves.
    static void saveOnHomePage(KurvoHomePageState& home, int times) {
        const QSignalSpy saved(&home, &KurvoHomePageState::snackBarMessage);
        for (int save = 0; save < times; ++save) {
            home.save();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return saved.count() == times; }));
    }
};

TEST_F(Mvp05CloudSyncPageStateTest, WithoutLogsTheCountIsZero) {
    const Mvp05CloudSyncPageState state;

    EXPECT_EQ(state.recordCount(), 0);
}

TEST_F(Mvp05CloudSyncPageStateTest, TwoSavesUnderOneKeyCountAsOne) {
    KurvoHomePageState home;
    home.setClock([] { return std::int64_t{1735689600000000}; });
    saveOnHomePage(home, 2);
    ASSERT_TRUE(logs_->get(QStringLiteral("1735689600000_gentle")).holds<arvex::MapRef>());

    EXPECT_EQ(Mvp05CloudSyncPageState().recordCount(), 1);

    // Another tone at the same moment is another key.
    home.setToneIndex(2);
    saveOnHomePage(home, 1);
    EXPECT_EQ(Mvp05CloudSyncPageState().recordCount(), 2);
}

TEST_F(Mvp05CloudSyncPageStateTest, CountIsReadOnceWhenTheStateIsMade) {
    runTask(logs_->put(QStringLiteral("1_dry"), arvex::Map::make({{"ts", 1}})));
    const Mvp05CloudSyncPageState shown;
    runTask(logs_->put(QStringLiteral("2_dry"), arvex::Map::make({{"ts", 2}})));

    EXPECT_EQ(shown.recordCount(), 1);
    EXPECT_EQ(Mvp05CloudSyncPageState().recordCount(), 2);
}

}  // namespace
}  // namespace tavrel
