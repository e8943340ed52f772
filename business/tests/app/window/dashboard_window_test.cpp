// Opens the dashboard from the home page of the app in the Linux runner, in a real window under
// Xvfb (the test runs under xvfb-run), over advice logs and targets stored before the start,
// and checks through the runner's test report what a person would see as they tap the chips,
// go back and come again. One run serves every check.

#include "app_runner.h"
#include "clean_output.h"
#include "dashboard_steps.h"
#include "one_run_suite.h"
#include "scoped_home.h"

#include "../../qstring_printer.h"

#include <QImage>
#include <QMap>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

using tavrel::testing::AppRunner;
using tavrel::testing::endedCleanly;
using tavrel::testing::namesOf;
using tavrel::testing::openDashboard;
using tavrel::testing::readSummary;

const QString screenshot = QStringLiteral(SCREENSHOT_DIR "/dashboard_page.png");

struct DashboardRun {
    desktop::testing::ScopedHome home;
    std::unique_ptr<AppRunner> runner;
    bool reachedHome = false;
    bool reachedDashboard = false;
    bool leftDashboard = false;
    bool screenshotKept = false;
    // What the dashboard showed after each step, by step and item name.
    QMap<QString, QMap<QString, QString>> shown;
};

// Four logs, 60, 3, 2 and 1 days old, and the targets, stored before the app starts.
void storeLogs() {
    const tavrel::testing::SavedLog saved[] = {
        {60, 0.21, 0.04}, {3, 0.30, 0.06}, {2, 0.36, 0.12}, {1, 0.45, 0.18}};
    tavrel::testing::storeLogsAndTargets(saved, 0.4, 0.12);
}

bool lastItemsLack(const AppRunner& runner, const QString& name) {
    const QStringList items = runner.itemLines();
    return !items.isEmpty() && !namesOf(items.last()).contains(name);
}

std::unique_ptr<DashboardRun> runApp() {
    auto run = std::make_unique<DashboardRun>();
    storeLogs();
    run->runner = std::make_unique<AppRunner>(run->home.path(), QStringLiteral("dashboard"));
    AppRunner& runner = *run->runner;
    run->reachedHome = runner.waitForHomePageAlone();
    if (!run->reachedHome) {
        runner.finish();
        return run;
    }

    run->reachedDashboard = openDashboard(runner);
    if (run->reachedDashboard) {
        run->shown["first"] = readSummary(runner, "12.0%");
        // The push has ended long before a person would look.
        QThread::msleep(1000);
        run->screenshotKept = runner.grab(screenshot);

        runner.send(QStringLiteral("click smoothChip"));
        run->shown["raw"] = readSummary(runner, "18.0%");
        runner.send(QStringLiteral("click chip90d"));
        run->shown["raw 90 days"] = readSummary(runner, "18.0%");

        runner.send(QStringLiteral("click backButton"));
        run->leftDashboard = runner.waitForReport([&](const QStringList&) {
            return lastItemsLack(runner, QStringLiteral("mvp07DashboardPage"));
        });
        openDashboard(runner);
        run->shown["again"] = readSummary(runner, "12.0%");
    }
    runner.finish();
    return run;
}

class DashboardWindowTest : public tavrel::testing::OneRunSuite<DashboardRun, runApp> {
  protected:
    static QString shown(const char* step, const char* name) {
        return run().shown.value(QString::fromUtf8(step)).value(QString::fromUtf8(name));
    }
};

TEST_F(DashboardWindowTest, AppRunsToTheEndWithoutError) {
    EXPECT_TRUE(run().reachedHome) << errors();
    EXPECT_TRUE(run().reachedDashboard) << errors();
    EXPECT_TRUE(endedCleanly(*run().runner));
}

TEST_F(DashboardWindowTest, OpensAtThirtyDaysSmoothedWithTheStoredTargets) {
    // The logs of 3, 2 and 1 days ago, as 3-point moving averages.
    EXPECT_EQ(shown("first", "gmTileMin"), QStringLiteral("30.0%")) << errors();
    EXPECT_EQ(shown("first", "gmTileAvg"), QStringLiteral("33.3%"));
    EXPECT_EQ(shown("first", "gmTileMax"), QStringLiteral("37.0%"));
    EXPECT_EQ(shown("first", "omTileMin"), QStringLiteral("6.0%"));
    EXPECT_EQ(shown("first", "omTileAvg"), QStringLiteral("9.0%"));
    EXPECT_EQ(shown("first", "omTileMax"), QStringLiteral("12.0%"));
    EXPECT_EQ(shown("first", "targetsText"), QStringLiteral("Targets  GM 40.0% / OM 12.0%"));
}

TEST_F(DashboardWindowTest, SmoothingChipShowsTheRawValues) {
    EXPECT_EQ(shown("raw", "gmTileMin"), QStringLiteral("30.0%"));
    EXPECT_EQ(shown("raw", "gmTileAvg"), QStringLiteral("37.0%"));
    EXPECT_EQ(shown("raw", "gmTileMax"), QStringLiteral("45.0%"));
    EXPECT_EQ(shown("raw", "omTileMin"), QStringLiteral("6.0%"));
    EXPECT_EQ(shown("raw", "omTileAvg"), QStringLiteral("12.0%"));
    EXPECT_EQ(shown("raw", "omTileMax"), QStringLiteral("18.0%"));
    EXPECT_EQ(shown("raw", "targetsText"), QStringLiteral("Targets  GM 40.0% / OM 12.0%"));
}

TEST_F(DashboardWindowTest, NinetyDaysChipTakesTheOlderLogIn) {
    EXPECT_EQ(shown("raw 90 days", "gmTileMin"), QStringLiteral("21.0%"));
    EXPECT_EQ(shown("raw 90 days", "gmTileAvg"), QStringLiteral("33.0%"));
    EXPECT_EQ(shown("raw 90 days", "gmTileMax"), QStringLiteral("45.0%"));
    EXPECT_EQ(shown("raw 90 days", "omTileMin"), QStringLiteral("4.0%"));
    EXPECT_EQ(shown("raw 90 days", "omTileAvg"), QStringLiteral("10.0%"));
}

TEST_F(DashboardWindowTest, BackArrowLeavesAndTheNextVisitStartsAfresh) {
    EXPECT_TRUE(run().leftDashboard) << errors();
    EXPECT_EQ(shown("again", "gmTileAvg"), QStringLiteral("33.3%"));
    EXPECT_EQ(shown("again", "omTileMax"), QStringLiteral("12.0%"));
}

TEST_F(DashboardWindowTest, DashboardScreenshotIsKept) {
    ASSERT_TRUE(run().screenshotKept) << errors();
    EXPECT_EQ(QImage(screenshot).size(), QSize(1280, 720));
}

}  // namespace
