// Opens the dashboard from the home page of the app in the Linux runner, in a real window under
// Xvfb (the test runs under xvfb-run), over advice logs and targets stored before the start,
// and checks through the runner's test report what a person would see as they tap the chips,
// go back and come again. One run serves every check.

#include "app_run.h"
#include "app_runner.h"
#include "clean_output.h"
#include "dashboard_steps.h"
#include "one_run_suite.h"

#include "../../qstring_printer.h"

#include <QImage>
#include <QMap>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

using tavrel::testing::AppRunner;
using tavrel::testing::endedCleanly;
using tavrel::testing::namesOf;
using tavrel::testing::openDashboard;
using tavrel::testing::readSummary;

const QString screenshot = QStringLiteral(SCREENSHOT_DIR "/dashboard_page.png");

// Four logs, 60, 3, 2 and 1 days old, and the targets, stored before the app starts.
void storeLogs() {
    const tavrel::testing::SavedLog saved[] = {
        {60, 0.21, 0.04}, {3, 0.30, 0.06}, {2, 0.36, 0.12}, {1, 0.45, 0.18}};
    tavrel::testing::storeLogsAndTargets(saved, 0.4, 0.12);
}

struct DashboardRun : tavrel::testing::AppRun {
    DashboardRun() { storeLogs(); }

    bool reachedDashboard = false;
    bool leftDashboard = false;
    bool screenshotKept = false;
    // What the dashboard showed after each step, by step and item name.
    QMap<QString, QMap<QString, QString>> shown;
};

bool lastItemsLack(const AppRunner& runner, const QString& name) {
    const QStringList items = runner.itemLines();
    return !items.isEmpty() && !namesOf(items.last()).contains(name);
}

void useDashboard(DashboardRun& run, AppRunner& runner) {
    run.reachedDashboard = openDashboard(runner);
    if (!run.reachedDashboard) {
        return;
    }
    run.shown["first"] = readSummary(runner, "12.0%");
    // The push has ended long before a person would look.
    QThread::msleep(1000);
    run.screenshotKept = runner.grab(screenshot);

    runner.send(QStringLiteral("click smoothChip"));
    run.shown["raw"] = readSummary(runner, "18.0%");
    runner.send(QStringLiteral("click chip90d"));
    run.shown["raw 90 days"] = readSummary(runner, "18.0%");

    runner.send(QStringLiteral("click backButton"));
    run.leftDashboard = runner.waitForReport([&](const QStringList&) {
        return lastItemsLack(runner, QStringLiteral("mvp07DashboardPage"));
    });
    openDashboard(runner);
    run.shown["again"] = readSummary(runner, "12.0%");
}

std::unique_ptr<DashboardRun> runApp() {
    return tavrel::testing::runFromHome<DashboardRun>(QStringLiteral("dashboard"), useDashboard);
}

// What the summary shows after a step: the minimum, average and maximum of each margin, and the
// targets line.
struct Summary {
    const char* step;
    const char* gm[3];
    const char* om[3];
    const char* targets;
};

const Summary summaries[] = {
    {"first", {"30.0%", "33.3%", "37.0%"}, {"6.0%", "9.0%", "12.0%"}, "GM 40.0% / OM 12.0%"},
    {"raw", {"30.0%", "37.0%", "45.0%"}, {"6.0%", "12.0%", "18.0%"}, "GM 40.0% / OM 12.0%"},
    {"raw 90 days", {"21.0%", "33.0%", "45.0%"}, {"4.0%", "10.0%", "18.0%"}, "GM 40.0% / OM 12.0%"},
};

class DashboardWindowTest : public tavrel::testing::OneRunSuite<DashboardRun, runApp> {
  protected:
    static QString shown(const char* step, const QString& name) {
        return run().shown.value(QString::fromUtf8(step)).value(name);
    }

    // Checks the summary after `step` against its row of `summaries`.
    static void expectSummary(const char* step) {
        const auto row =
            std::find_if(std::begin(summaries), std::end(summaries),
                         [&](const Summary& s) { return std::strcmp(s.step, step) == 0; });
        ASSERT_NE(row, std::end(summaries)) << step;
        const char* const names[] = {"Min", "Avg", "Max"};
        for (int at = 0; at < 3; ++at) {
            EXPECT_EQ(shown(step, QStringLiteral("gmTile") + names[at]), row->gm[at])
                << names[at] << '\n'
                << errors();
            EXPECT_EQ(shown(step, QStringLiteral("omTile") + names[at]), row->om[at]) << names[at];
        }
        EXPECT_EQ(shown(step, QStringLiteral("targetsText")),
                  QStringLiteral("Targets  ") + row->targets);
    }
};

TEST_F(DashboardWindowTest, AppRunsToTheEndWithoutError) {
    EXPECT_TRUE(run().reachedHome) << errors();
    EXPECT_TRUE(run().reachedDashboard) << errors();
    EXPECT_TRUE(endedCleanly(*run().runner));
}

TEST_F(DashboardWindowTest, OpensAtThirtyDaysSmoothedWithTheStoredTargets) {
    // The logs of 3, 2 and 1 days ago, as 3-point moving averages.
    expectSummary("first");
}

TEST_F(DashboardWindowTest, SmoothingChipShowsTheRawValues) {
    expectSummary("raw");
}

TEST_F(DashboardWindowTest, NinetyDaysChipTakesTheOlderLogIn) {
    expectSummary("raw 90 days");
}

TEST_F(DashboardWindowTest, BackArrowLeavesAndTheNextVisitStartsAfresh) {
    EXPECT_TRUE(run().leftDashboard) << errors();
    EXPECT_EQ(shown("again", QStringLiteral("gmTileAvg")), QStringLiteral("33.3%"));
    EXPECT_EQ(shown("again", QStringLiteral("omTileMax")), QStringLiteral("12.0%"));
}

TEST_F(DashboardWindowTest, DashboardScreenshotIsKept) {
    ASSERT_TRUE(run().screenshotKept) << errors();
    EXPECT_EQ(QImage(screenshot).size(), QSize(1280, 720));
}

}  // namespace
