// Runs the app in the Linux runner, in a real window under Xvfb on a screen of 1440 x 1000 pixels
// (the test runs under xvfb-run with that screen) at a scale factor of 1.5, where the host's
// 1280 x 720 would be 1920 x 1080 pixels: the window's first size and its minimum size as the
// window system sees them, the splash within the minimum height, and every page at the minimum
// size, then one pixel narrower. One run serves every check.

#include "app_run.h"
#include "app_runner.h"
#include "clean_output.h"
#include "item_geometry.h"
#include "one_run_suite.h"

#include "../../qstring_printer.h"

#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using tavrel::testing::AppRunner;
using tavrel::testing::endedCleanly;
using tavrel::testing::geometryOf;

constexpr double scale = 1.5;
const QSize screen(1440, 1000);
// The minimum size, in logical pixels.
const QSize minimum(358, 282);
const QString splashScreenshot = QStringLiteral(SCREENSHOT_DIR "/splash_at_scale_1.5.png");
const QString minimumScreenshot = QStringLiteral(SCREENSHOT_DIR "/home_page_at_minimum_size.png");

// A control and the item that holds it, which it must not stick out of.
struct Placement {
    const char* control;
    const char* holder;
};

// Each page's controls, by the button that opens the page and whether its back arrow leaves it;
// the home page's first. Without a holder of its own, a control must stay inside the window.
const struct PageControls {
    const char* button;
    bool hasBackArrow;
    const char* page;
    std::vector<Placement> controls;
} pages[] = {
    {nullptr,
     false,
     "kurvoHomePage",
     {{"applyButton", "amountsCard"},
      {"saveButton", "amountsCard"},
      {"toneControlSegment0", "toneCard"},
      {"toneControlSegment1", "toneCard"},
      {"toneControlSegment2", "toneCard"},
      {"cloudSyncButton", nullptr},
      {"settingsButton", nullptr},
      {"reportButton", nullptr},
      {"dashboardButton", nullptr}}},
    {"dashboardButton",
     true,
     "mvp07DashboardPage",
     {{"backButton", nullptr},
      {"chip7d", nullptr},
      {"chip30d", nullptr},
      {"chip90d", nullptr},
      {"chipAll", nullptr},
      {"smoothChip", nullptr},
      {"gmTile", nullptr},
      {"omTile", nullptr}}},
    {"reportButton",
     true,
     "mvp06ReportPage",
     {{"backButton", nullptr},
      {"weeklyPdfSaveButton", nullptr},
      {"monthlyPdfSaveButton", nullptr},
      {"weeklyShareButton", nullptr},
      {"monthlyShareButton", nullptr}}},
    {"cloudSyncButton",
     true,
     "mvp05CloudSyncPage",
     {{"backButton", nullptr},
      {"initialUploadButton", nullptr},
      {"pullFromCloudButton", nullptr},
      {"pushToCloudButton", nullptr},
      {"mergeButton", nullptr},
      {"deleteCloudButton", nullptr},
      {"deleteLocalButton", nullptr}}},
    // Last: the settings page has no back control.
    {"settingsButton",
     false,
     "mvp04SettingsExportPage",
     {{"savePinButton", nullptr}, {"saveTargetsButton", nullptr}, {"previewButton", nullptr}}},
};

// What one control showed: its place, the one of its holder (the window's width for the
// window), and the width its content needs.
struct Shown {
    QRectF box;
    QRectF holder;
    double contentWidth = 0;
};

struct SizeRun : tavrel::testing::AppRun {
    // What xwininfo and xprop said of the window at the start.
    QString windowInfo;
    QString sizeHints;
    // The root view's size in logical pixels at the start.
    QSizeF firstSize;
    bool splashKept = false;
    // Whether the window took each size, by width.
    QMap<int, bool> resized;
    // By width, page and control name.
    QMap<QString, Shown> shown;
};

QString x11Output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

QString shownKey(int width, const char* page, const char* control) {
    return QStringLiteral("%1 %2 %3").arg(width).arg(page, control);
}

void notePage(AppRunner& runner, SizeRun& run, int width, const PageControls& page) {
    for (const Placement& placement : page.controls) {
        const QString control = QString::fromUtf8(placement.control);
        const QRectF window(0, 0, width, 1);
        run.shown[shownKey(width, page.page, placement.control)] = {
            geometryOf(runner, control),
            placement.holder != nullptr ? geometryOf(runner, QString::fromUtf8(placement.holder))
                                        : window,
            runner.property(control, QStringLiteral("implicitWidth")).toDouble()};
    }
}

void useApp(SizeRun& run, AppRunner& runner) {
    run.windowInfo = x11Output("xwininfo", {"-name", "Tavrel"});
    run.sizeHints = x11Output("xprop", {"-name", "Tavrel", "WM_NORMAL_HINTS"});
    run.firstSize = QSizeF(runner.property("tavrelApp", "width").toDouble(),
                           runner.property("tavrelApp", "height").toDouble());
    const QStringList items = runner.itemLines();
    for (qsizetype index = 0; index < items.size() && !run.splashKept; ++index) {
        const QStringList names = tavrel::testing::namesOf(items.at(index));
        run.splashKept = names.contains(QStringLiteral("splashImage")) &&
                         !names.contains(QStringLiteral("kurvoHomePage")) &&
                         runner.keepScreenshot(index, splashScreenshot);
    }

    run.resized[minimum.width()] = runner.resize(minimum.width(), minimum.height());
    notePage(runner, run, minimum.width(), pages[0]);
    runner.grab(minimumScreenshot);
    run.resized[minimum.width() - 1] = runner.resize(minimum.width() - 1, minimum.height());
    notePage(runner, run, minimum.width() - 1, pages[0]);
    runner.resize(minimum.width(), minimum.height());
    for (const PageControls& page : pages) {
        if (page.button == nullptr) {
            continue;
        }
        runner.send(QStringLiteral("click ") + page.button);
        if (!runner.waitForPage(QString::fromUtf8(page.page)) || !runner.waitForPageInPlace()) {
            return;
        }
        notePage(runner, run, minimum.width(), page);
        if (page.hasBackArrow) {
            runner.send(QStringLiteral("click backButton"));
            runner.waitForHomeWithout(QString::fromUtf8(page.page));
            runner.waitForPageInPlace();
        }
    }
}

std::unique_ptr<SizeRun> runApp() {
    QProcessEnvironment scaled;
    scaled.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    return tavrel::testing::runFromHome<SizeRun>(QStringLiteral("size"), useApp, scaled);
}

int numberAfter(const QString& text, const QString& label) {
    const QRegularExpression number(QRegularExpression::escape(label) + QStringLiteral(" (\\d+)"));
    return number.match(text).captured(1).toInt();
}

class WindowSizeWindowTest : public tavrel::testing::OneRunSuite<SizeRun, runApp> {
  protected:
    static Shown shown(int width, const PageControls& page, const Placement& placement) {
        return run().shown.value(shownKey(width, page.page, placement.control));
    }
};

TEST_F(WindowSizeWindowTest, RunsToTheEndWithoutError) {
    ASSERT_TRUE(run().reachedHome) << errors();
    EXPECT_TRUE(run().resized.value(minimum.width())) << errors();
    EXPECT_TRUE(run().resized.value(minimum.width() - 1)) << errors();
    EXPECT_TRUE(endedCleanly(*run().runner));
}

// The host's 1280 x 720 would be 1920 x 1080 pixels: the window takes the whole available width
// and as much of the height as whole logical pixels fit in.
TEST_F(WindowSizeWindowTest, FirstSizeFitsTheScreensAvailableArea) {
    const QString& info = run().windowInfo;
    EXPECT_LE(numberAfter(info, "Width:"), screen.width()) << info.toStdString();
    EXPECT_LE(numberAfter(info, "Height:"), screen.height()) << info.toStdString();
    EXPECT_GE(numberAfter(info, "Height:"), screen.height() - scale) << info.toStdString();
    EXPECT_EQ(run().firstSize, QSizeF(screen.width() / scale, std::floor(screen.height() / scale)));
}

TEST_F(WindowSizeWindowTest, WindowSystemIsToldTheMinimumSize) {
    EXPECT_TRUE(run().sizeHints.contains(QStringLiteral("program specified minimum size: %1 by %2")
                                             .arg(minimum.width() * scale)
                                             .arg(minimum.height() * scale)))
        << run().sizeHints.toStdString();
}

// The splash's art and running progress bar, centred on near black, need the minimum's height
// to show whole, within the pixel that their blended edges may take.
TEST_F(WindowSizeWindowTest, SplashNeedsTheMinimumHeight) {
    ASSERT_TRUE(run().splashKept) << errors();
    const QImage splash = QImage(splashScreenshot).convertToFormat(QImage::Format_RGB32);
    const QRgb background = qRgb(0x0b, 0x0b, 0x0d);
    int top = splash.height();
    int bottom = -1;
    for (int y = 0; y < splash.height(); ++y) {
        for (int x = 0; x < splash.width(); ++x) {
            if (splash.pixel(x, y) != background) {
                top = std::min(top, y);
                bottom = y;
                break;
            }
        }
    }
    const double centre = splash.height() / 2.0;
    const double needed = 2 * std::max(centre - top, bottom + 1 - centre) / scale;
    EXPECT_LE(needed, minimum.height() + 1);
    EXPECT_GT(needed, minimum.height() - 1);
}

// At the minimum size no control sticks out of its card or the window at either side, and each
// holds its content; the tone control's selected segment, with the longest label beside its
// check mark, is the one that sets the width. The pages scroll up and down.
TEST_F(WindowSizeWindowTest, NothingIsCutOffAtTheMinimumSize) {
    ASSERT_TRUE(run().reachedHome) << errors();
    for (const PageControls& page : pages) {
        for (const Placement& placement : page.controls) {
            SCOPED_TRACE(shownKey(minimum.width(), page.page, placement.control).toStdString());
            const Shown control = shown(minimum.width(), page, placement);
            ASSERT_FALSE(control.box.isEmpty());
            EXPECT_GE(control.box.left(), control.holder.left());
            EXPECT_LE(control.box.right(), control.holder.right());
            EXPECT_LE(control.contentWidth, control.box.width());
        }
    }
}

TEST_F(WindowSizeWindowTest, OnePixelNarrowerTheSelectedToneSegmentIsCutOff) {
    const Shown segment = shown(minimum.width() - 1, pages[0], pages[0].controls[3]);
    ASSERT_FALSE(segment.box.isEmpty()) << errors();
    EXPECT_GT(segment.contentWidth, segment.box.width());
}

}  // namespace
