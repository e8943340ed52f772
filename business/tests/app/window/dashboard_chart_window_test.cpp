// Opens the dashboard of the app in the Linux runner, in a real window under Xvfb (the test runs
// under xvfb-run), over unevenly spaced advice logs from 400 days to a tenth of a day old, and
// shows all of them unsmoothed: the summary, the targets line, and the tooltip of a touch at the
// middle log. Screenshots of the chart, without and with the tooltip, are kept for review. One
// run serves every check.

#include "app_runner.h"
#include "clean_output.h"
#include "item_geometry.h"
#include "scoped_home.h"

#include "../../qstring_printer.h"
#include "arvex/arvex.h"
#include "run_task.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRectF>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

using tavrel::testing::AppRunner;
using tavrel::testing::geometryOf;
using tavrel::testing::homePageAloneAt;
using tavrel::testing::withoutErrorsOrQmlWarnings;

constexpr std::int64_t day = 86400000;
const QString chartScreenshot = QStringLiteral(SCREENSHOT_DIR "/dashboard_all_uneven.png");
const QString tooltipScreenshot = QStringLiteral(SCREENSHOT_DIR "/dashboard_tooltip.png");

struct ChartRun {
    desktop::testing::ScopedHome home;
    std::unique_ptr<AppRunner> runner;
    bool reachedDashboard = false;
    bool chartKept = false;
    bool tooltipKept = false;
    // The time of the log in the middle of the x range.
    std::int64_t middle = 0;
    // What the dashboard showed, by name.
    QMap<QString, QString> shown;
    QRectF plot;
    QRectF tooltip;
};

// Unevenly spaced logs, some close together with steep changes between them, and margins
// halfway between two tenths of a percent (0.0625, 0.1225, -0.0625); the settings entry holds
// targets of that kind too. The log of 200.05 days ago lies in the middle of the range.
std::int64_t storeLogs() {
    static int argc = 1;
    static char name[] = "dashboard_chart_window_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    arvex::Arvex().init(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                        "/arvex");
    const auto logs = arvex::testing::runTask(arvex::Arvex().openBox(QStringLiteral("adviceLogs")));
    const auto prefs = arvex::testing::runTask(arvex::Arvex().openBox(QStringLiteral("prefs")));
    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    const struct {
        double daysAgo;
        double gm;
        double om;
    } saved[] = {{400, 0.09, 0.02}, {399.9, 0.55, 0.30},  {200.05, 0.1225, -0.0625},
                 {30, 0.50, 0.25},  {29.9, 0.0625, 0.01}, {1, 0.30, 0.12},
                 {0.1, 0.45, 0.20}};
    for (const auto& log : saved) {
        const std::int64_t ts = now - static_cast<std::int64_t>(log.daysAgo * day);
        arvex::testing::runTask(logs->put(
            QString::number(ts) + QStringLiteral("_gentle"),
            arvex::Map::make({{"ts", ts}, {"tone", "gentle"}, {"gm", log.gm}, {"om", log.om}})));
    }
    const arvex::MapRef targets = arvex::Map::make({{"gm", 0.1225}, {"op", 0.0625}});
    arvex::testing::runTask(prefs->put("app", arvex::Map::make({{"pin", nullptr},
                                                                {"isAdmin", false},
                                                                {"scoreTargets", targets},
                                                                {"updatedAt", now}})));
    arvex::testing::runTask(logs->close());
    arvex::testing::runTask(prefs->close());
    return now - static_cast<std::int64_t>(200.05 * day);
}

std::unique_ptr<ChartRun> runApp() {
    auto run = std::make_unique<ChartRun>();
    run->middle = storeLogs();
    run->runner = std::make_unique<AppRunner>(run->home.path(), QStringLiteral("chart"));
    AppRunner& runner = *run->runner;
    const bool reachedHome = runner.waitForReport(
        [](const QStringList& report) { return homePageAloneAt(report) != -1; });
    if (reachedHome) {
        runner.send(QStringLiteral("click dashboardButton"));
        run->reachedDashboard = runner.waitForItem(QStringLiteral("mvp07DashboardPage")) != -1;
    }
    if (run->reachedDashboard) {
        // A person taps the chips once the page has come in.
        runner.textOf("targetsText", "Targets  GM 12.3% / OM 6.3%");
        QThread::msleep(1000);
        runner.send(QStringLiteral("click chipAll"));
        runner.send(QStringLiteral("click smoothChip"));
        // The last tile value changes last; once it shows, the others have been rebuilt too.
        auto& shown = run->shown;
        shown["omTileMax"] = runner.textOf("omTileMax", "30.0%");
        for (const char* name :
             {"gmTileMin", "gmTileAvg", "gmTileMax", "omTileMin", "omTileAvg", "targetsText"}) {
            shown[QString::fromUtf8(name)] = runner.textOf(QString::fromUtf8(name));
        }
        // The chart has been drawn long before a person would look.
        QThread::msleep(1000);
        run->chartKept = runner.grab(chartScreenshot);

        runner.send(QStringLiteral("click chartTouchArea"));
        const QString date = QDateTime::fromMSecsSinceEpoch(run->middle).toString("MM/dd");
        shown["item 0"] = runner.textOf("chartTooltipItem0", date + " 12.3%");
        shown["item 1"] = runner.textOf("chartTooltipItem1", date + " -6.3%");
        run->plot = geometryOf(runner, "chartTouchArea");
        run->tooltip = geometryOf(runner, "chartTooltip");
        run->tooltipKept = runner.grab(tooltipScreenshot);
    }
    runner.finish();
    return run;
}

class DashboardChartWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { run_ = runApp().release(); }
    static void TearDownTestSuite() { delete run_; }

    static const ChartRun& run() { return *run_; }
    static QString shown(const char* name) { return run().shown.value(QString::fromUtf8(name)); }
    static std::string errors() { return run().runner->errors(); }

  private:
    static ChartRun* run_;
};

ChartRun* DashboardChartWindowTest::run_ = nullptr;

TEST_F(DashboardChartWindowTest, AppRunsToTheEndWithoutError) {
    EXPECT_TRUE(run().reachedDashboard) << errors();
    EXPECT_EQ(run().runner->exitStatus(), QProcess::NormalExit) << errors();
    EXPECT_EQ(run().runner->exitCode(), 0) << errors();
    EXPECT_TRUE(withoutErrorsOrQmlWarnings(*run().runner));
}

// Halfway cases round away from zero, as on the home page.
TEST_F(DashboardChartWindowTest, SummaryAndTargetsRoundHalfwayPercentagesAwayFromZero) {
    EXPECT_EQ(shown("gmTileMin"), QStringLiteral("6.3%")) << errors();
    EXPECT_EQ(shown("gmTileAvg"), QStringLiteral("29.6%"));
    EXPECT_EQ(shown("gmTileMax"), QStringLiteral("55.0%"));
    EXPECT_EQ(shown("omTileMin"), QStringLiteral("-6.3%"));
    EXPECT_EQ(shown("omTileAvg"), QStringLiteral("12.0%"));
    EXPECT_EQ(shown("omTileMax"), QStringLiteral("30.0%"));
    EXPECT_EQ(shown("targetsText"), QStringLiteral("Targets  GM 12.3% / OM 6.3%"));
}

// A touch at the middle log: one item for each margin line, whose points lie there, in the
// lines' order, in a box inside the plot.
TEST_F(DashboardChartWindowTest, TouchShowsOneItemPerLineWithAPointThere) {
    const QString date = QDateTime::fromMSecsSinceEpoch(run().middle).toString("MM/dd");
    EXPECT_EQ(shown("item 0"), date + " 12.3%") << errors();
    EXPECT_EQ(shown("item 1"), date + " -6.3%");
    ASSERT_FALSE(run().tooltip.isEmpty()) << errors();
    EXPECT_TRUE(run().plot.contains(run().tooltip));
}

TEST_F(DashboardChartWindowTest, ScreenshotsOfTheChartAreKept) {
    ASSERT_TRUE(run().chartKept) << errors();
    ASSERT_TRUE(run().tooltipKept) << errors();
    EXPECT_EQ(QImage(chartScreenshot).size(), QSize(1280, 720));
    EXPECT_EQ(QImage(tooltipScreenshot).size(), QSize(1280, 720));
}

}  // namespace
