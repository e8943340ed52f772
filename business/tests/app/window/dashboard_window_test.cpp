// Opens the dashboard from the home page of the app in the Linux runner, in a real window under
// Xvfb (the test runs under xvfb-run), over advice logs and targets stored before the start,
// and checks through the runner's test report what a person would see as they tap the chips,
// go back and come again. One run serves every check.

#include "app_runner.h"
#include "clean_output.h"
#include "scoped_home.h"

#include "../../qstring_printer.h"
#include "arvex/arvex.h"
#include "run_task.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

using tavrel::testing::AppRunner;
using tavrel::testing::homePageAloneAt;
using tavrel::testing::namesOf;
using tavrel::testing::withoutErrorsOrQmlWarnings;

constexpr std::int64_t day = 86400000;
const QString screenshot = QStringLiteral(SCREENSHOT_DIR "/dashboard_page.png");

struct DashboardRun {
    desktop::testing::ScopedHome home;
    std::unique_ptr<AppRunner> runner;
    bool reachedHome = false;
    bool reachedDashboard = false;
    bool leftDashboard = false;
    bool screenshotKept = false;
    // What the dashboard showed after each step, by step and name.
    QMap<QString, QString> shown;
};

// Four logs as the home page saves them, 60, 3, 2 and 1 days old, and the targets as the
// settings page stores them, written to the box folder of the test's home before the app
// starts; the boxes are closed again, so that the app can take their locks.
void storeLogs() {
    static int argc = 1;
    static char name[] = "dashboard_window_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    arvex::Arvex().init(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                        "/arvex");
    const auto logs = arvex::testing::runTask(arvex::Arvex().openBox(QStringLiteral("adviceLogs")));
    const auto prefs = arvex::testing::runTask(arvex::Arvex().openBox(QStringLiteral("prefs")));
    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    const struct {
        int daysAgo;
        double gm;
        double om;
    } saved[] = {{60, 0.21, 0.04}, {3, 0.30, 0.06}, {2, 0.36, 0.12}, {1, 0.45, 0.18}};
    for (const auto& log : saved) {
        const std::int64_t ts = now - log.daysAgo * day;
        arvex::testing::runTask(logs->put(
            QString::number(ts) + QStringLiteral("_gentle"),
            arvex::Map::make({{"ts", ts}, {"tone", "gentle"}, {"gm", log.gm}, {"om", log.om}})));
    }
    const arvex::MapRef targets = arvex::Map::make({{"gm", 0.4}, {"op", 0.12}});
    arvex::testing::runTask(prefs->put("app", arvex::Map::make({{"pin", nullptr},
                                                                {"isAdmin", false},
                                                                {"scoreTargets", targets},
                                                                {"updatedAt", now}})));
    arvex::testing::runTask(logs->close());
    arvex::testing::runTask(prefs->close());
}

// The texts of both summary tiles and the targets line, under `step`.
void readSummary(AppRunner& runner, QMap<QString, QString>& shown, const QString& step,
                 const QString& lastExpected) {
    // The last tile value changes last; once it shows, the others have been rebuilt too.
    shown[step + " OM Max"] = runner.textOf("omTileMax", lastExpected);
    for (const char* name : {"gmTileMin", "gmTileAvg", "gmTileMax", "omTileMin", "omTileAvg"}) {
        shown[step + ' ' + QString::fromUtf8(name)] = runner.textOf(QString::fromUtf8(name));
    }
    shown[step + " targets"] = runner.textOf("targetsText");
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
    run->reachedHome = runner.waitForReport(
        [](const QStringList& report) { return homePageAloneAt(report) != -1; });
    if (!run->reachedHome) {
        runner.finish();
        return run;
    }

    runner.send(QStringLiteral("click dashboardButton"));
    run->reachedDashboard = runner.waitForItem(QStringLiteral("mvp07DashboardPage")) != -1;
    if (run->reachedDashboard) {
        readSummary(runner, run->shown, "first", "12.0%");
        // The push has ended long before a person would look.
        QThread::msleep(1000);
        run->screenshotKept = runner.grab(screenshot);

        runner.send(QStringLiteral("click smoothChip"));
        readSummary(runner, run->shown, "raw", "18.0%");
        runner.send(QStringLiteral("click chip90d"));
        readSummary(runner, run->shown, "raw 90 days", "18.0%");

        runner.send(QStringLiteral("click backButton"));
        run->leftDashboard = runner.waitForReport([&](const QStringList&) {
            return lastItemsLack(runner, QStringLiteral("mvp07DashboardPage"));
        });
        runner.send(QStringLiteral("click dashboardButton"));
        runner.waitForItem(QStringLiteral("mvp07DashboardPage"));
        readSummary(runner, run->shown, "again", "12.0%");
    }
    runner.finish();
    return run;
}

class DashboardWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { run_ = runApp().release(); }
    static void TearDownTestSuite() { delete run_; }

    static const DashboardRun& run() { return *run_; }
    static QString shown(const QString& step, const char* name) {
        return run().shown.value(step + ' ' + QString::fromUtf8(name));
    }
    static std::string errors() { return run().runner->errors(); }

  private:
    static DashboardRun* run_;
};

DashboardRun* DashboardWindowTest::run_ = nullptr;

TEST_F(DashboardWindowTest, AppRunsToTheEndWithoutError) {
    EXPECT_TRUE(run().reachedHome) << errors();
    EXPECT_TRUE(run().reachedDashboard) << errors();
    EXPECT_EQ(run().runner->exitStatus(), QProcess::NormalExit) << errors();
    EXPECT_EQ(run().runner->exitCode(), 0) << errors();
    EXPECT_TRUE(withoutErrorsOrQmlWarnings(*run().runner));
}

TEST_F(DashboardWindowTest, OpensAtThirtyDaysSmoothedWithTheStoredTargets) {
    // The logs of 3, 2 and 1 days ago, as 3-point moving averages.
    EXPECT_EQ(shown("first", "gmTileMin"), QStringLiteral("30.0%")) << errors();
    EXPECT_EQ(shown("first", "gmTileAvg"), QStringLiteral("33.3%"));
    EXPECT_EQ(shown("first", "gmTileMax"), QStringLiteral("37.0%"));
    EXPECT_EQ(shown("first", "omTileMin"), QStringLiteral("6.0%"));
    EXPECT_EQ(shown("first", "omTileAvg"), QStringLiteral("9.0%"));
    EXPECT_EQ(shown("first", "OM Max"), QStringLiteral("12.0%"));
    EXPECT_EQ(shown("first", "targets"), QStringLiteral("Targets  GM 40.0% / OM 12.0%"));
}

TEST_F(DashboardWindowTest, SmoothingChipShowsTheRawValues) {
    EXPECT_EQ(shown("raw", "gmTileMin"), QStringLiteral("30.0%"));
    EXPECT_EQ(shown("raw", "gmTileAvg"), QStringLiteral("37.0%"));
    EXPECT_EQ(shown("raw", "gmTileMax"), QStringLiteral("45.0%"));
    EXPECT_EQ(shown("raw", "omTileMin"), QStringLiteral("6.0%"));
    EXPECT_EQ(shown("raw", "omTileAvg"), QStringLiteral("12.0%"));
    EXPECT_EQ(shown("raw", "OM Max"), QStringLiteral("18.0%"));
    EXPECT_EQ(shown("raw", "targets"), QStringLiteral("Targets  GM 40.0% / OM 12.0%"));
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
    EXPECT_EQ(shown("again", "OM Max"), QStringLiteral("12.0%"));
}

TEST_F(DashboardWindowTest, DashboardScreenshotIsKept) {
    ASSERT_TRUE(run().screenshotKept) << errors();
    EXPECT_EQ(QImage(screenshot).size(), QSize(1280, 720));
}

}  // namespace
