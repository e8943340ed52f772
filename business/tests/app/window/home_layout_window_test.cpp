// Runs the app in the Linux runner, in a real window under Xvfb (the test runs under xvfb-run),
// and measures its home page as a person sees it: the grid of figure cards at the start values
// and after a large loss, the tone control's outline, the operating margin of halfway cases and
// the distance between the advice's lines. Screenshots are kept for review. One run serves every
// check.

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

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

using tavrel::testing::AppRunner;
using tavrel::testing::endedCleanly;
using tavrel::testing::geometryOf;

const QString lossScreenshot = QStringLiteral(SCREENSHOT_DIR "/home_page_large_loss.png");
const char* const cards[] = {"salesCard", "grossProfitCard", "operatingProfitCard",
                             "operatingMarginCard"};

const QString toneScreenshot = QStringLiteral(SCREENSHOT_DIR "/tone_control_%1.png");
const QString adviceScreenshot = QStringLiteral(SCREENSHOT_DIR "/advice_lines.png");

struct LayoutRun : tavrel::testing::AppRun {
    bool screenshotKept = false;
    // The items' places by step and name, and the texts shown by step.
    QMap<QString, QRectF> places;
    QMap<QString, QString> shown;
    // The window with each tone segment selected, by segment, and with the advice wrapped.
    QMap<int, QImage> toneShots;
    QImage adviceShot;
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

// Selects each tone segment in turn, the start's gentle last, and grabs the window with it.
void shootToneControl(AppRunner& runner, LayoutRun& run) {
    for (const int segment : {0, 2, 1}) {
        // The click scrolls the control into view.
        runner.send(QStringLiteral("click toneControlSegment%1").arg(segment));
        for (int look = 0; look < 50; ++look) {
            if (runner.property("toneControl", "selectedIndex") == QString::number(segment)) {
                break;
            }
            QThread::msleep(100);
        }
        for (int index = 0; index < 3; ++index) {
            run.places[QStringLiteral("segment %1 with %2 selected").arg(index).arg(segment)] =
                geometryOf(runner, QStringLiteral("toneControlSegment%1").arg(index));
        }
        const QString path = toneScreenshot.arg(segment);
        if (runner.grab(path)) {
            run.toneShots[segment] = QImage(path).convertToFormat(QImage::Format_RGB32);
        }
    }
}

// Narrows the window until the advice runs over several lines and grabs it.
void shootWrappedAdvice(AppRunner& runner, LayoutRun& run) {
    runner.resize(400, 1000);
    // The layout follows the width at a later frame.
    for (int look = 0;
         look < 200 && runner.running() && runner.property("adviceText", "lineCount").toInt() <= 1;
         ++look) {
        QThread::msleep(100);
    }
    // Scrolled into view; the pointer over it changes nothing that is drawn.
    runner.send(QStringLiteral("hover adviceText"));
    run.places["wrapped advice"] = geometryOf(runner, "adviceText");
    run.shown["advice lines"] = runner.property("adviceText", "lineCount");
    if (runner.grab(adviceScreenshot)) {
        run.adviceShot = QImage(adviceScreenshot).convertToFormat(QImage::Format_RGB32);
    }
}

std::unique_ptr<LayoutRun> runApp() {
    return tavrel::testing::runFromHome<LayoutRun>(QStringLiteral("layout"), [](LayoutRun& run,
                                                                                AppRunner& runner) {
        measureCards(runner, run, "start");
        shootToneControl(runner, run);
        run.shown["loss"] =
            applyAmounts(runner, "1", "99999999999", "180000", "80000", "-10000025999800.0%");
        measureCards(runner, run, "loss");
        run.screenshotKept = runner.grab(lossScreenshot);
        // Sales 1,000,000 and operating profits of 62,500, 122,500 and -62,500.
        run.shown["6.25"] = applyAmounts(runner, "1000000", "600000", "180000", "157500", "6.3%");
        run.shown["12.25"] = applyAmounts(runner, "1000000", "600000", "180000", "97500", "12.3%");
        run.shown["-6.25"] = applyAmounts(runner, "1000000", "600000", "180000", "282500", "-6.3%");
        run.shown["advice"] = runner.textOf("adviceText");
        shootWrappedAdvice(runner, run);
    });
}

// The rows of `image` inside `box` that hold dark pixels (text on the card), grouped into runs
// of neighbouring rows: the lines of the text, each as its first and last row.
std::vector<std::pair<int, int>> inkLines(const QImage& image, const QRect& box) {
    std::vector<std::pair<int, int>> lines;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        bool ink = false;
        for (int x = box.left(); x <= box.right() && !ink; ++x) {
            ink = qGray(image.pixel(x, y)) < 128;
        }
        if (ink && !lines.empty() && lines.back().second == y - 1) {
            lines.back().second = y;
        } else if (ink) {
            lines.emplace_back(y, y);
        }
    }
    return lines;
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

// 14-pixel type with a line height of 1.5: the lines' tops, and their bottoms, stand 21 px
// apart, whatever the Japanese font's own line spacing.
TEST_F(HomeLayoutWindowTest, AdviceLinesStandOneAndAHalfTimesTheTypeSizeApart) {
    ASSERT_FALSE(run().adviceShot.isNull()) << errors();
    const QRect advice = run().places.value("wrapped advice").toRect();
    const std::vector<std::pair<int, int>> lines = inkLines(run().adviceShot, advice);
    ASSERT_GE(lines.size(), 3u) << run().shown.value("advice lines").toStdString();
    EXPECT_EQ(QString::number(lines.size()), run().shown.value("advice lines"));
    for (std::size_t line = 1; line < lines.size(); ++line) {
        SCOPED_TRACE(line);
        EXPECT_NEAR(lines[line].first - lines[line - 1].first, 21, 1);
        EXPECT_NEAR(lines[line].second - lines[line - 1].second, 21, 1);
    }
}

// Whether two colours differ by little in every channel: the blending of a pixel's edge, not
// another colour.
bool nearly(QRgb colour, QRgb other) {
    return std::abs(qRed(colour) - qRed(other)) <= 32 &&
           std::abs(qGreen(colour) - qGreen(other)) <= 32 &&
           std::abs(qBlue(colour) - qBlue(other)) <= 32;
}

// The outline runs whole along the top and the bottom of the selected segment, in the colour
// that it has along the others, and round the outer end of an end segment.
TEST_F(HomeLayoutWindowTest, ToneOutlineStaysClosedAroundTheSelectedSegment) {
    ASSERT_EQ(run().toneShots.size(), 3) << errors();
    const auto segment = [](int index, int selected) {
        return run()
            .places.value(QStringLiteral("segment %1 with %2 selected").arg(index).arg(selected))
            .toRect();
    };
    // Along the top of the middle segment, not selected in the first shot.
    const QRect middle = segment(1, 0);
    const QRgb outline = run().toneShots.value(0).pixel(middle.center().x(), middle.top());
    for (int selected = 0; selected < 3; ++selected) {
        SCOPED_TRACE(selected);
        const QImage& shot = run().toneShots.value(selected);
        const QRect box = segment(selected, selected);
        ASSERT_TRUE(shot.rect().contains(box));
        // Clear of the rounded ends and of the dividers.
        const int from = box.left() + (selected == 0 ? box.height() : 2);
        const int to = box.right() - (selected == 2 ? box.height() : 2);
        int broken = 0;
        for (int x = from; x <= to; ++x) {
            broken += !nearly(shot.pixel(x, box.top()), outline);
            broken += !nearly(shot.pixel(x, box.bottom()), outline);
        }
        EXPECT_EQ(broken, 0);
        if (selected != 1) {
            const int end = selected == 0 ? box.left() : box.right();
            EXPECT_TRUE(nearly(shot.pixel(end, box.center().y()), outline));
        }
    }
}

TEST_F(HomeLayoutWindowTest, ScreenshotAfterALargeLossIsKept) {
    ASSERT_TRUE(run().screenshotKept) << errors();
    EXPECT_EQ(QImage(lossScreenshot).size(), QSize(1280, 720));
}

}  // namespace
