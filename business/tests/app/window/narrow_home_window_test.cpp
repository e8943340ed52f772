// Runs the app in the Linux runner, in a real window under Xvfb (the test runs under xvfb-run),
// and narrows the window as a person drags its border: at 640 px the longest figures stay
// inside their cards, and at 360 px every control of the home page can be scrolled into the
// window. Screenshots are kept for review. One run serves every check.

#include "app_run.h"
#include "app_runner.h"
#include "clean_output.h"
#include "item_geometry.h"
#include "one_run_suite.h"

#include "../../qstring_printer.h"

#include <QMap>
#include <QRectF>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using tavrel::testing::AppRunner;
using tavrel::testing::endedCleanly;
using tavrel::testing::geometryOf;

const char* const cards[] = {"salesCard", "grossProfitCard", "operatingProfitCard",
                             "operatingMarginCard"};

// Amounts whose figures are the longest texts that the cards show, and those figures.
struct LongFigures {
    const char* name;
    const char* sales;
    const char* cogs;
    // The text of each card, in the order of `cards`.
    QString texts[4];
};

const LongFigures longFigures[] = {
    {"amounts",
     "123456789012345680000000000000",
     "600000",
     {QStringLiteral("¥1.2,345,678,901,234,568e+29"),
      QStringLiteral("¥1.2,345,678,901,234,568e+29"),
      QStringLiteral("¥1.2,345,678,901,234,568e+29"), QStringLiteral("100.0%")}},
    {"margin",
     "1e-265",
     "955000.010935",
     {QStringLiteral("¥0"), QStringLiteral("¥-955,000"), QStringLiteral("¥-1,215,000"),
      QStringLiteral("-1.215000010935e+273%")}},
};

// A figure card and its value as shown.
struct ShownCard {
    QRectF card;
    QRectF value;
    double valueContentWidth = 0;
    bool truncated = false;
    QString text;
};

// Every control of the home page, and whether it stands in the app bar, which does not scroll.
struct Control {
    const char* name;
    bool inAppBar;
};

const Control controls[] = {
    {"cloudSyncButton", true},      {"salesCard", false},           {"grossProfitCard", false},
    {"operatingProfitCard", false}, {"operatingMarginCard", false}, {"salesField", false},
    {"cogsField", false},           {"laborField", false},          {"expenseField", false},
    {"applyButton", false},         {"saveButton", false},          {"toneControlSegment0", false},
    {"toneControlSegment1", false}, {"toneControlSegment2", false}, {"adviceText", false},
    {"settingsButton", false},      {"reportButton", false},        {"dashboardButton", false},
};

struct NarrowRun : tavrel::testing::AppRun {
    // Whether the window took each size, by width.
    QMap<int, bool> resized;
    // The cards by width, figures and card name.
    QMap<QString, ShownCard> shownCards;
    // The controls seen wholly inside the window at 360 px, at one scroll position or another.
    QSet<QString> seenWhole;
};

QString screenshot(const QString& name) {
    return QStringLiteral(SCREENSHOT_DIR "/") + name + ".png";
}

QString cardKey(int width, const char* figures, const char* card) {
    return QString::number(width) + ' ' + figures + ' ' + card;
}

// Applies the figures' amounts (labour and expenses as at the start) and reads the cards once
// they show them. The grab draws a frame, which lays the texts out at their size.
void showLongFigures(AppRunner& runner, NarrowRun& run, int width, const LongFigures& figures) {
    runner.send(QStringLiteral("type salesField ") + figures.sales);
    runner.send(QStringLiteral("type cogsField ") + figures.cogs);
    runner.send(QStringLiteral("enter cogsField"));
    runner.textOf("operatingMarginCardValue", figures.texts[3]);
    runner.grab(screenshot(QStringLiteral("home_page_%1_long_%2").arg(width).arg(figures.name)));
    for (const char* card : cards) {
        const QString value = QString::fromUtf8(card) + "Value";
        run.shownCards[cardKey(width, figures.name, card)] = {
            geometryOf(runner, QString::fromUtf8(card)), geometryOf(runner, value),
            runner.property(value, QStringLiteral("contentWidth")).toDouble(),
            runner.property(value, QStringLiteral("truncated")) == QStringLiteral("true"),
            runner.textOf(value)};
    }
}

// Scrolls the page from its top to its end with Page Down, noting at each position the
// controls that lie wholly inside the window and, unless in the app bar, inside the page.
void scrollThroughHomePage(AppRunner& runner, NarrowRun& run) {
    const QRectF window(0, 0, 360, 640);
    const QRectF page = geometryOf(runner, QStringLiteral("pageScroll"));
    runner.send(QStringLiteral("key Home"));
    QString lastY;
    for (int press = 0; press < 20; ++press) {
        const QString y =
            runner.property(QStringLiteral("pageScroll"), QStringLiteral("contentItem.contentY"));
        if (y == lastY) {
            break;
        }
        lastY = y;
        for (const Control& control : controls) {
            const QRectF box = geometryOf(runner, QString::fromUtf8(control.name));
            if (!box.isEmpty() && window.contains(box) &&
                (control.inAppBar || page.contains(box))) {
                run.seenWhole.insert(QString::fromUtf8(control.name));
            }
        }
        runner.send(QStringLiteral("key PgDown"));
    }
}

std::unique_ptr<NarrowRun> runApp() {
    return tavrel::testing::runFromHome<NarrowRun>(
        QStringLiteral("narrow"), [](NarrowRun& run, AppRunner& runner) {
            for (const int width : {640, 360}) {
                run.resized[width] = runner.resize(width, 640);
                for (const LongFigures& figures : longFigures) {
                    showLongFigures(runner, run, width, figures);
                }
            }
            // The page keys scroll the page from a button; a field keeps Home and End for itself.
            runner.moveFocusTo(QStringLiteral("applyButton"));
            scrollThroughHomePage(runner, run);
            runner.send(QStringLiteral("key Home"));
            runner.grab(screenshot(QStringLiteral("home_page_360")));
            runner.send(QStringLiteral("key End"));
            runner.grab(screenshot(QStringLiteral("home_page_360_end")));
        });
}

class NarrowHomeWindowTest : public tavrel::testing::OneRunSuite<NarrowRun, runApp> {};

TEST_F(NarrowHomeWindowTest, AppRunsToTheEndWithoutError) {
    ASSERT_TRUE(run().reachedHome) << errors();
    EXPECT_TRUE(run().resized.value(640)) << errors();
    EXPECT_TRUE(run().resized.value(360)) << errors();
    EXPECT_TRUE(endedCleanly(*run().runner));
}

// The text stays as it is; it shrinks to fit and is cut short only where even its smallest
// size does not fit, which at 640 px no figure needs.
TEST_F(NarrowHomeWindowTest, LongFiguresStayInsideTheirCards) {
    for (const int width : {640, 360}) {
        for (const LongFigures& figures : longFigures) {
            for (int index = 0; index < 4; ++index) {
                const char* card = cards[index];
                SCOPED_TRACE(cardKey(width, figures.name, card).toStdString());
                const ShownCard shown = run().shownCards.value(cardKey(width, figures.name, card));
                EXPECT_EQ(shown.text, figures.texts[index]) << errors();
                ASSERT_FALSE(shown.card.isEmpty());
                EXPECT_TRUE(shown.card.contains(shown.value)) << shown.value.right();
                EXPECT_GT(shown.valueContentWidth, 0);
                // The report writes places to six digits; a figure may fill its width.
                EXPECT_LE(shown.valueContentWidth, shown.value.width() + 0.001);
                if (width == 640) {
                    EXPECT_FALSE(shown.truncated);
                }
            }
        }
    }
}

TEST_F(NarrowHomeWindowTest, EveryHomeControlCanBeScrolledIntoANarrowWindow) {
    for (const Control& control : controls) {
        EXPECT_TRUE(run().seenWhole.contains(QString::fromUtf8(control.name))) << control.name;
    }
}

}  // namespace
