// Opens the dashboard of the app in the Linux runner, in a real window under Xvfb (the test runs
// under xvfb-run), over unevenly spaced advice logs from 400 days to a tenth of a day old, and
// shows all of them unsmoothed: the summary, the targets line, the pixels of the lines, and the
// tooltip of a touch at the middle log. Screenshots of the chart, without and with the tooltip,
// are kept for review. One run serves every check.

#include "app_run.h"
#include "app_runner.h"
#include "clean_output.h"
#include "dashboard_steps.h"
#include "item_geometry.h"
#include "one_run_suite.h"

#include "../../qstring_printer.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QMap>
#include <QRectF>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using tavrel::testing::AppRunner;
using tavrel::testing::day;
using tavrel::testing::endedCleanly;
using tavrel::testing::geometryOf;
using tavrel::testing::SavedLog;

const QString chartScreenshot = QStringLiteral(SCREENSHOT_DIR "/dashboard_all_uneven.png");
const QString tooltipScreenshot = QStringLiteral(SCREENSHOT_DIR "/dashboard_tooltip.png");

// Unevenly spaced logs, some close together with steep changes between them, and margins
// halfway between two tenths of a percent (0.0625, 0.1225, -0.0625); the settings entry holds
// targets of that kind too. The log of 200.05 days ago lies in the middle of the range.
std::int64_t storeLogs() {
    const SavedLog saved[] = {{400, 0.09, 0.02}, {399.9, 0.55, 0.30},  {200.05, 0.1225, -0.0625},
                              {30, 0.50, 0.25},  {29.9, 0.0625, 0.01}, {1, 0.30, 0.12},
                              {0.1, 0.45, 0.20}};
    const std::int64_t now = tavrel::testing::storeLogsAndTargets(saved, 0.1225, 0.0625);
    return now - static_cast<std::int64_t>(200.05 * day);
}

struct ChartRun : tavrel::testing::AppRun {
    // The time of the log in the middle of the x range, stored before the app starts.
    std::int64_t middle = storeLogs();
    bool reachedDashboard = false;
    bool chartKept = false;
    bool tooltipKept = false;
    // What the dashboard showed, by name.
    QMap<QString, QString> shown;
    QRectF plot;
    QRectF tooltip;
};

void useChart(ChartRun& run, AppRunner& runner) {
    run.reachedDashboard = tavrel::testing::openDashboard(runner);
    if (!run.reachedDashboard) {
        return;
    }
    // A person taps the chips once the page has come in.
    runner.textOf("targetsText", "Targets  GM 12.3% / OM 6.3%");
    QThread::msleep(1000);
    runner.send(QStringLiteral("click chipAll"));
    runner.send(QStringLiteral("click smoothChip"));
    run.shown = tavrel::testing::readSummary(runner, "30.0%");
    // The chart has been drawn long before a person would look.
    QThread::msleep(1000);
    run.chartKept = runner.grab(chartScreenshot);

    runner.send(QStringLiteral("click chartTouchArea"));
    const QString date = QDateTime::fromMSecsSinceEpoch(run.middle).toString("MM/dd");
    auto& shown = run.shown;
    shown["item 0"] = runner.textOf("chartTooltipItem0", date + " 12.3%");
    shown["item 1"] = runner.textOf("chartTooltipItem1", date + " -6.3%");
    run.plot = geometryOf(runner, "chartTouchArea");
    run.tooltip = geometryOf(runner, "chartTooltip");
    run.tooltipKept = runner.grab(tooltipScreenshot);
}

std::unique_ptr<ChartRun> runApp() {
    return tavrel::testing::runFromHome<ChartRun>(QStringLiteral("chart"), useChart);
}

// The pixels of the plot in the chart's screenshot that have a colour of their own: the lines'.
// The card behind them and the grid lines are greys.
struct LinePixels {
    // Of each coloured pixel, its hue and its saturation.
    std::vector<int> hues;
    std::vector<int> saturations;
};

LinePixels linePixelsIn(const QImage& image, const QRect& plot) {
    constexpr int grey = 40;
    LinePixels pixels;
    for (int y = plot.top(); y <= plot.bottom(); ++y) {
        for (int x = plot.left(); x <= plot.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.hsvSaturation() > grey) {
                pixels.hues.push_back(colour.hsvHue());
                pixels.saturations.push_back(colour.hsvSaturation());
            }
        }
    }
    return pixels;
}

class DashboardChartWindowTest : public tavrel::testing::OneRunSuite<ChartRun, runApp> {
  protected:
    static QString shown(const char* name) { return run().shown.value(QString::fromUtf8(name)); }
};

TEST_F(DashboardChartWindowTest, AppRunsToTheEndWithoutError) {
    EXPECT_TRUE(run().reachedDashboard) << errors();
    EXPECT_TRUE(endedCleanly(*run().runner));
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

// All four lines in one colour: every coloured pixel of the plot has the hue of the others. The
// edges of the curves blend into the card: many pixels along them have the line's hue at a
// fraction of its saturation, where lines drawn without antialiasing have only whole pixels of
// the line's colour.
TEST_F(DashboardChartWindowTest, LinesShareOneColourAndTheCurvesAreAntialiased) {
    ASSERT_TRUE(run().chartKept) << errors();
    ASSERT_FALSE(run().plot.isEmpty());
    const LinePixels pixels = linePixelsIn(QImage(chartScreenshot), run().plot.toRect());
    ASSERT_GT(pixels.hues.size(), 1000u);

    std::vector<int> hues = pixels.hues;
    std::nth_element(hues.begin(), hues.begin() + hues.size() / 2, hues.end());
    const int hue = hues[hues.size() / 2];
    const auto otherHues = std::count_if(pixels.hues.begin(), pixels.hues.end(),
                                         [hue](int other) { return std::abs(other - hue) > 12; });
    EXPECT_EQ(otherHues, 0) << "the lines' hue is " << hue;

    const int full = *std::max_element(pixels.saturations.begin(), pixels.saturations.end());
    const auto blended =
        std::count_if(pixels.saturations.begin(), pixels.saturations.end(),
                      [full](int saturation) { return saturation < full * 3 / 4; });
    const auto whole = static_cast<std::ptrdiff_t>(pixels.saturations.size()) - blended;
    EXPECT_GT(blended, whole / 2) << blended << " blended pixels, " << whole << " whole ones";
}

TEST_F(DashboardChartWindowTest, ScreenshotsOfTheChartAreKept) {
    ASSERT_TRUE(run().chartKept) << errors();
    ASSERT_TRUE(run().tooltipKept) << errors();
    EXPECT_EQ(QImage(chartScreenshot).size(), QSize(1280, 720));
    EXPECT_EQ(QImage(tooltipScreenshot).size(), QSize(1280, 720));
}

}  // namespace
