// Runs the app in the Linux runner, in a real window under Xvfb (the test runs under xvfb-run),
// and measures its home page as a person sees it: the grid of figure cards at the start values
// and after a large loss, the height of the advice, and the operating margin of halfway cases.
// A screenshot is kept for review. One run serves every check.

#include "app_run.h"
#include "app_runner.h"
#include "clean_output.h"
#include "item_geometry.h"
#include "one_run_suite.h"

#include "../../qstring_printer.h"

#include <QImage>
#include <QMap>
#include <QRectF>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

using tavrel::testing::AppRunner;
using tavrel::testing::endedCleanly;
using tavrel::testing::geometryOf;

const QString lossScreenshot = QStringLiteral(SCREENSHOT_DIR "/home_page_large_loss.png");
const char* const cards[] = {"salesCard", "grossProfitCard", "operatingProfitCard",
                             "operatingMarginCard"};

struct LayoutRun : tavrel::testing::AppRun {
    bool screenshotKept = false;
    // The cards' places by step and name, and the texts shown by step.
    QMap<QString, QRectF> places;
    QMap<QString, QString> shown;
};

void measureCards(AppRunner& runner, LayoutRun& run, const QString& step) {
    // The layout follows the texts at the next frame.
    QThread::msleep(500);
    for (const char* card : cards) {
        run.places[step + ' ' + card] = geometryOf(runner, QString::fromUtf8(card));
    }
}

// Types the four amounts and applies them with Enter; returns the operating margin shown once
// it is `expected`, or the last one read.
QString applyAmounts(AppRunner& runner, const char* sales, const char* cogs, const char* labor,
                     const char* expense, const char* expected) {
    runner.send(QStringLiteral("type salesField ") + sales);
    runner.send(QStringLiteral("type cogsField ") + cogs);
    runner.send(QStringLiteral("type laborField ") + labor);
    runner.send(QStringLiteral("type expenseField ") + expense);
    runner.send(QStringLiteral("enter expenseField"));
    return runner.textOf("operatingMarginCardValue", QString::fromUtf8(expected));
}

std::unique_ptr<LayoutRun> runApp() {
    return tavrel::testing::runFromHome<LayoutRun>(QStringLiteral("layout"), [](LayoutRun& run,
                                                                                AppRunner& runner) {
        measureCards(runner, run, "start");
        run.places["advice"] = geometryOf(runner, "adviceText");
        run.shown["loss"] =
            applyAmounts(runner, "1", "99999999999", "180000", "80000", "-10000025999800.0%");
        measureCards(runner, run, "loss");
        run.screenshotKept = runner.grab(lossScreenshot);
        // Sales 1,000,000 and operating profits of 62,500, 122,500 and -62,500.
        run.shown["6.25"] = applyAmounts(runner, "1000000", "600000", "180000", "157500", "6.3%");
        run.shown["12.25"] = applyAmounts(runner, "1000000", "600000", "180000", "97500", "12.3%");
        run.shown["-6.25"] = applyAmounts(runner, "1000000", "600000", "180000", "282500", "-6.3%");
        run.shown["advice"] = runner.textOf("adviceText");
    });
}

class HomeLayoutWindowTest : public tavrel::testing::OneRunSuite<LayoutRun, runApp> {
  protected:
    static QRectF place(const char* step, const char* card) {
        return run().places.value(QString::fromUtf8(step) + ' ' + card);
    }
};

TEST_F(HomeLayoutWindowTest, AppRunsToTheEndWithoutError) {
    EXPECT_TRUE(run().reachedHome) << errors();
    EXPECT_TRUE(endedCleanly(*run().runner));
}

// Two columns of one width, 16 from the window's edges and 12 apart, whatever the cards show.
TEST_F(HomeLayoutWindowTest, FigureCardsStandInTwoEqualColumns) {
    EXPECT_EQ(run().shown.value("loss"), QStringLiteral("-10000025999800.0%")) << errors();
    for (const char* step : {"start", "loss"}) {
        SCOPED_TRACE(step);
        const double width = (1280 - 2 * 16 - 12) / 2.0;
        for (const char* card : cards) {
            EXPECT_EQ(place(step, card).width(), width) << card;
        }
        EXPECT_EQ(place(step, "salesCard").x(), 16);
        EXPECT_EQ(place(step, "operatingProfitCard").x(), 16);
        EXPECT_EQ(place(step, "grossProfitCard").x(), 16 + width + 12);
        EXPECT_EQ(place(step, "operatingMarginCard").x(), 16 + width + 12);
    }
}

// Halfway cases round away from zero, on the card and in the advice.
TEST_F(HomeLayoutWindowTest, OperatingMarginRoundsHalfwayCasesAwayFromZero) {
    EXPECT_EQ(run().shown.value("6.25"), QStringLiteral("6.3%")) << errors();
    EXPECT_EQ(run().shown.value("12.25"), QStringLiteral("12.3%"));
    EXPECT_EQ(run().shown.value("-6.25"), QStringLiteral("-6.3%"));
    EXPECT_TRUE(run().shown.value("advice").contains(QStringLiteral("OM -6.3%")))
        << run().shown.value("advice").toStdString();
}

// The start advice fits on one line. At 14 px with a line height of 1.5 that line is at most
// 1.5 × 1.5 × 14 px high, for a font whose line spacing is at most 1.5 times its size.
TEST_F(HomeLayoutWindowTest, AdviceIsSetInFourteenPixelType) {
    const QRectF advice = run().places.value("advice");
    EXPECT_GT(advice.height(), 14 * 1.5) << errors();
    EXPECT_LE(advice.height(), 1.5 * 1.5 * 14);
}

TEST_F(HomeLayoutWindowTest, ScreenshotAfterALargeLossIsKept) {
    ASSERT_TRUE(run().screenshotKept) << errors();
    EXPECT_EQ(QImage(lossScreenshot).size(), QSize(1280, 720));
}

}  // namespace
