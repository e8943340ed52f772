// Runs the app in the Linux runner of the bundle, in a real window under Xvfb (the test runs
// under xvfb-run), and uses it as a desktop user does: the window's name and icon as the window
// system sees them, then the keyboard alone on the home page, the dashboard's chips and the
// settings page's CSV preview, and the app bar's icon buttons. One run serves every check.

#include "app_run.h"
#include "app_runner.h"
#include "clean_output.h"
#include "item_geometry.h"
#include "one_run_suite.h"

#include "../../qstring_printer.h"

#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRect>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using tavrel::testing::AppRunner;
using tavrel::testing::endedCleanly;
using tavrel::testing::geometryOf;
using tavrel::testing::namesOf;

const QString screenshotDir = QStringLiteral(SCREENSHOT_DIR);

// A control with the focus and then without it, the focus having moved on by a key.
struct FocusShot {
    QString name;
    QRect box;
    QRect boxAfter;
    QImage focused;
    QImage unfocused;
};

struct DesktopRun : tavrel::testing::AppRun {
    // What xprop says of the window's properties, by property.
    QMap<QString, QString> windowProperties;
    // Whether the focus reached each step's control, by step.
    QMap<QString, bool> reached;
    // What the app showed after each step, by step.
    QMap<QString, QString> shown;
    std::vector<FocusShot> focusShots;
    bool reachedDashboard = false;
    bool leftDashboard = false;
    bool reachedSettings = false;
    // Whether each press of an app bar's icon button, by button and key, led to its page.
    QMap<QString, bool> iconButtonPressed;
};

// The window system's view of a property of the app's window, through xprop, of at most
// `bytes` bytes.
QString windowProperty(const QString& property, int bytes) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-name"), QStringLiteral("Tavrel"), QStringLiteral("-len"),
                 QString::number(bytes), property});
    xprop.waitForFinished();
    return QString::fromUtf8(xprop.readAllStandardOutput()).simplified();
}

// Grabs the window with `name` focused, presses `key` and grabs it again.
FocusShot shootFocus(AppRunner& runner, const QString& name, const QString& key) {
    FocusShot shot{name, geometryOf(runner, name).toRect(), {}, {}, {}};
    const QString path = screenshotDir + "/focus_" + name + ".png";
    if (runner.grab(path)) {
        shot.focused = QImage(path).convertToFormat(QImage::Format_RGB32);
    }
    runner.send("key " + key);
    const QString after = screenshotDir + "/focus_" + name + "_after.png";
    if (runner.grab(after)) {
        shot.unfocused = QImage(after).convertToFormat(QImage::Format_RGB32);
    }
    shot.boxAfter = geometryOf(runner, name).toRect();
    return shot;
}

QString scrollY(AppRunner& runner) {
    return runner.property(QStringLiteral("pageScroll"), QStringLiteral("contentItem.contentY"));
}

void useHomePage(AppRunner& runner, DesktopRun& run) {
    QMap<QString, QString>& shown = run.shown;
    shown["focus at the start"] = runner.focused();
    runner.send(QStringLiteral("key PgDown"));
    shown["scroll after Page Down"] = scrollY(runner);
    runner.send(QStringLiteral("key Home"));
    shown["scroll after Home"] = scrollY(runner);
    runner.send(QStringLiteral("key End"));
    shown["scroll after End"] = scrollY(runner);
    shown["scroll end"] = QString::number(
        runner.property(QStringLiteral("pageScroll"), QStringLiteral("contentItem.contentHeight"))
            .toDouble() -
        runner.property(QStringLiteral("pageScroll"), QStringLiteral("contentItem.height"))
            .toDouble());
    runner.send(QStringLiteral("key PgUp"));
    shown["scroll after Page Up"] = scrollY(runner);

    run.reached["sales field"] = runner.moveFocusTo(QStringLiteral("salesField"));
    shown["sales field text"] = runner.property(QStringLiteral("salesField"), "text");
    shown["sales field selection"] = runner.property(QStringLiteral("salesField"), "selectedText");
    runner.send(QStringLiteral("keys 2000000"));
    runner.send(QStringLiteral("key Return"));
    shown["sales after typing and Enter"] = runner.textOf("salesCardValue", "¥2,000,000");

    run.reached["apply button"] = runner.moveFocusTo(QStringLiteral("applyButton"));
    run.focusShots.push_back(shootFocus(runner, QStringLiteral("applyButton"), "Tab"));
    runner.send(QStringLiteral("key Space"));
    shown["snack bar after Space"] =
        runner.textOf("snackBarText", "Arvex（adviceLogs）に保存しました。");
    run.focusShots.push_back(shootFocus(runner, QStringLiteral("saveButton"), "Shift+Tab"));
    shown["focus after Shift+Tab"] = runner.focused();

    // The segments: the arrows move between them, Space and Enter choose one.
    runner.send(QStringLiteral("key Tab"));
    runner.send(QStringLiteral("key Tab"));
    shown["focus after the buttons"] = runner.focused();
    run.focusShots.push_back(shootFocus(runner, QStringLiteral("toneControlSegment0"), "Right"));
    shown["focus after Right"] = runner.focused();
    runner.send(QStringLiteral("key Space"));
    shown["tone after Space"] = runner.property(QStringLiteral("toneControl"), "selectedIndex");
    runner.send(QStringLiteral("key Right"));
    runner.send(QStringLiteral("key Right"));
    shown["focus after Right at the end"] = runner.focused();
    runner.send(QStringLiteral("key Return"));
    shown["tone after Enter"] = runner.property(QStringLiteral("toneControl"), "selectedIndex");
    runner.send(QStringLiteral("key Left"));
    shown["focus after Left"] = runner.focused();

    // The last button is below the fold; the focus brings it into view.
    run.reached["dashboard button"] = runner.moveFocusTo(QStringLiteral("dashboardButton"));
    shown["scroll at the dashboard button"] = scrollY(runner);
    const QRect dashboardButton = geometryOf(runner, QStringLiteral("dashboardButton")).toRect();
    shown["dashboard button bottom"] = QString::number(dashboardButton.bottom());
    runner.send(QStringLiteral("key Return"));
    run.reachedDashboard = runner.waitForItem(QStringLiteral("mvp07DashboardPage")) != -1;
}

void useDashboardChips(AppRunner& runner, DesktopRun& run) {
    QMap<QString, QString>& shown = run.shown;
    run.reached["first chip"] = runner.moveFocusTo(QStringLiteral("chip7d"));
    run.focusShots.push_back(shootFocus(runner, QStringLiteral("chip7d"), "Right"));
    shown["chip focus after Right"] = runner.focused();
    for (int press = 0; press < 3; ++press) {
        runner.send(QStringLiteral("key Right"));
    }
    shown["chip focus after Right at the end"] = runner.focused();
    shown["smoothing before Space"] = runner.property(QStringLiteral("smoothChip"), "selected");
    runner.send(QStringLiteral("key Space"));
    shown["smoothing after Space"] = runner.property(QStringLiteral("smoothChip"), "selected");
    runner.send(QStringLiteral("key Left"));
    shown["chip focus after Left"] = runner.focused();
    runner.send(QStringLiteral("key Enter"));
    shown["all chip after Enter"] = runner.property(QStringLiteral("chipAll"), "selected");
    const qsizetype before = runner.itemLines().size();
    runner.send(QStringLiteral("click backButton"));
    run.leftDashboard = runner.waitForReport([&](const QStringList&) {
        const QStringList items = runner.itemLines();
        return items.size() > before &&
               !namesOf(items.last()).contains(QStringLiteral("mvp07DashboardPage"));
    });
}

void useCsvPreview(AppRunner& runner, DesktopRun& run) {
    QMap<QString, QString>& shown = run.shown;
    run.reached["preview button"] = runner.moveFocusTo(QStringLiteral("previewButton"));
    runner.send(QStringLiteral("key Space"));
    runner.textOf(QStringLiteral("snackBarText"),
                  QStringLiteral("プレビューを更新しました（画面下）"));
    shown["preview"] = runner.textOf(QStringLiteral("csvPreview"));
    run.reached["preview"] = runner.moveFocusTo(QStringLiteral("csvPreview"));
    runner.send(QStringLiteral("key Ctrl+A"));
    shown["preview selection"] = runner.property(QStringLiteral("csvPreview"), "selectedText");
    runner.send(QStringLiteral("key Ctrl+C"));
    shown["clipboard"] = runner.clipboard();
}

// Moves the focus to the button `name` and presses `key` on it; the first time (`shoot`) the
// focus ring is shot on the way. Whether the focus got there.
bool focusAndPress(AppRunner& runner, DesktopRun& run, const QString& name, const char* key,
                   bool shoot) {
    if (!runner.moveFocusTo(name)) {
        return false;
    }
    if (shoot) {
        run.focusShots.push_back(shootFocus(runner, name, "Tab"));
        runner.moveFocusTo(name, QStringLiteral("Shift+Tab"));
    }
    runner.send(QStringLiteral("key ") + key);
    return true;
}

// From the home page to the cloud-sync page and back, each time with another of the keys that
// press a button.
void useAppBarButtons(AppRunner& runner, DesktopRun& run) {
    const QString cloudSync = QStringLiteral("cloudSyncButton");
    const QString back = QStringLiteral("backButton");
    const QString cloudSyncPage = QStringLiteral("mvp05CloudSyncPage");
    const struct {
        const char* open;
        const char* back;
    } keys[] = {{"Return", "Enter"}, {"Enter", "Space"}, {"Space", "Return"}};
    for (const auto& key : keys) {
        const bool first = &key == &keys[0];
        if (!focusAndPress(runner, run, cloudSync, key.open, first)) {
            return;
        }
        run.iconButtonPressed[cloudSync + ' ' + key.open] = runner.waitForPage(cloudSyncPage);
        if (!focusAndPress(runner, run, back, key.back, first)) {
            return;
        }
        run.iconButtonPressed[back + ' ' + key.back] = runner.waitForHomeWithout(cloudSyncPage);
    }
}

void useApp(DesktopRun& run, AppRunner& runner) {
    run.windowProperties["WM_CLASS"] = windowProperty(QStringLiteral("WM_CLASS"), 64);
    // Of the icon, only its first two numbers, its size.
    run.windowProperties["_NET_WM_ICON"] = windowProperty(QStringLiteral("_NET_WM_ICON"), 8);
    useHomePage(runner, run);
    if (run.reachedDashboard) {
        useDashboardChips(runner, run);
    }
    if (run.leftDashboard) {
        useAppBarButtons(runner, run);
    }
    if (run.leftDashboard && runner.moveFocusTo(QStringLiteral("settingsButton"))) {
        runner.send(QStringLiteral("key Return"));
        run.reachedSettings = runner.waitForItem(QStringLiteral("mvp04SettingsExportPage")) != -1;
    }
    if (run.reachedSettings) {
        useCsvPreview(runner, run);
    }
}

std::unique_ptr<DesktopRun> runApp() {
    return tavrel::testing::runFromHome<DesktopRun>(QStringLiteral("desktop"), useApp);
}

// The pixels in `box` grown by `margin` that the focus turned into `colour`.
int pixelsTurnedTo(QRgb colour, const FocusShot& shot, int margin) {
    const QRect area = shot.box.adjusted(-margin, -margin, margin, margin) & shot.focused.rect();
    int turned = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            turned += shot.focused.pixel(x, y) == colour && shot.unfocused.pixel(x, y) != colour;
        }
    }
    return turned;
}

// The colour of most of the pixels that the focus changed in `box` grown by `margin`: the colour
// of the focus indicator.
QRgb focusColour(const FocusShot& shot, int margin) {
    const QRect area = shot.box.adjusted(-margin, -margin, margin, margin) & shot.focused.rect();
    QMap<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (shot.focused.pixel(x, y) != shot.unfocused.pixel(x, y)) {
                ++counts[shot.focused.pixel(x, y)];
            }
        }
    }
    QRgb colour = 0;
    int most = 0;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count) {
        if (count.value() > most) {
            colour = count.key();
            most = count.value();
        }
    }
    return colour;
}

class DesktopWindowTest : public tavrel::testing::OneRunSuite<DesktopRun, runApp> {
  protected:
    static QString shown(const char* step) { return run().shown.value(QString::fromUtf8(step)); }
    static bool reached(const char* step) { return run().reached.value(QString::fromUtf8(step)); }
    static std::string report() { return run().runner->report().join('\n').toStdString(); }
};

TEST_F(DesktopWindowTest, RunsToTheEndWithoutError) {
    ASSERT_TRUE(run().reachedHome) << report() << errors();
    EXPECT_TRUE(run().reachedDashboard) << report();
    EXPECT_TRUE(run().leftDashboard) << report();
    EXPECT_TRUE(run().reachedSettings) << report();
    EXPECT_TRUE(endedCleanly(*run().runner));
}

TEST_F(DesktopWindowTest, WindowIsTheApplicationTavrelWithTheSplashArtAsItsIcon) {
    EXPECT_EQ(run().windowProperties.value("WM_CLASS"),
              QStringLiteral("WM_CLASS(STRING) = \"tavrel\", \"tavrel\""));
    // The splash image is 520 pixels square.
    EXPECT_EQ(run().windowProperties.value("_NET_WM_ICON"),
              QStringLiteral("_NET_WM_ICON(CARDINAL) = Icon (520 x 520): (not shown)"));
}

TEST_F(DesktopWindowTest, PageKeysScrollThePageBeforeAnythingIsFocused) {
    EXPECT_EQ(shown("focus at the start"), QStringLiteral("pageScroll"));
    EXPECT_GT(shown("scroll after Page Down").toDouble(), 0);
    EXPECT_GE(shown("scroll end").toDouble(), shown("scroll after Page Down").toDouble());
    EXPECT_EQ(shown("scroll after End"), shown("scroll end"));
    EXPECT_EQ(shown("scroll after Home"), QStringLiteral("0"));
    EXPECT_EQ(shown("scroll after Page Up"), QStringLiteral("0"));
}

TEST_F(DesktopWindowTest, AmountFieldReachedByTabSelectsItsTextSoTypingReplacesIt) {
    ASSERT_TRUE(reached("sales field")) << report();
    EXPECT_FALSE(shown("sales field text").isEmpty());
    EXPECT_EQ(shown("sales field selection"), shown("sales field text"));
    EXPECT_EQ(shown("sales after typing and Enter"), QStringLiteral("¥2,000,000"));
}

// Every kind of button shows the same ring as the filled button: a line of one colour all
// around it, not a faint shade.
TEST_F(DesktopWindowTest, ButtonsSegmentsChipsAndIconButtonsShowTheSameFocusRing) {
    ASSERT_TRUE(reached("apply button")) << report();
    ASSERT_TRUE(reached("first chip")) << report();
    QStringList names;
    for (const FocusShot& shot : run().focusShots) {
        names.append(shot.name);
    }
    EXPECT_EQ(names, (QStringList{"applyButton", "saveButton", "toneControlSegment0", "chip7d",
                                  "cloudSyncButton", "backButton"}))
        << report();
    ASSERT_EQ(names.value(0), QStringLiteral("applyButton"));
    const QRgb ring = focusColour(run().focusShots.front(), 5);
    for (const FocusShot& shot : run().focusShots) {
        SCOPED_TRACE(shot.name.toStdString());
        ASSERT_FALSE(shot.focused.isNull());
        ASSERT_FALSE(shot.unfocused.isNull());
        // Nothing else moved: what changed is the focus indicator.
        ASSERT_EQ(shot.box, shot.boxAfter);
        // The segments' ring is inside them; the others' is around them.
        const int margin = shot.name.startsWith(QStringLiteral("toneControl")) ? 0 : 5;
        EXPECT_GT(pixelsTurnedTo(ring, shot, margin), shot.box.width() + shot.box.height());
    }
}

TEST_F(DesktopWindowTest, ReturnEnterAndSpacePressTheAppBarIconButtons) {
    const QStringList presses{"cloudSyncButton Return", "backButton Enter",
                              "cloudSyncButton Enter",  "backButton Space",
                              "cloudSyncButton Space",  "backButton Return"};
    for (const QString& press : presses) {
        EXPECT_TRUE(run().iconButtonPressed.value(press)) << press.toStdString() << '\n'
                                                          << report();
    }
}

TEST_F(DesktopWindowTest, ArrowsMoveBetweenSegmentsAndSpaceOrEnterChoosesOne) {
    EXPECT_EQ(shown("focus after Shift+Tab"), QStringLiteral("applyButton"));
    EXPECT_EQ(shown("focus after the buttons"), QStringLiteral("toneControlSegment0"));
    EXPECT_EQ(shown("focus after Right"), QStringLiteral("toneControlSegment1"));
    EXPECT_EQ(shown("tone after Space"), QStringLiteral("1"));
    EXPECT_EQ(shown("focus after Right at the end"), QStringLiteral("toneControlSegment2"));
    EXPECT_EQ(shown("tone after Enter"), QStringLiteral("2"));
    EXPECT_EQ(shown("focus after Left"), QStringLiteral("toneControlSegment1"));
}

TEST_F(DesktopWindowTest, FocusScrollsTheControlIntoViewAndEnterPressesIt) {
    ASSERT_TRUE(reached("dashboard button")) << report();
    EXPECT_GT(shown("scroll at the dashboard button").toDouble(), 0);
    EXPECT_LT(shown("dashboard button bottom").toInt(), 720);
    EXPECT_TRUE(run().reachedDashboard) << report();
}

TEST_F(DesktopWindowTest, SpacePressesTheFocusedButton) {
    EXPECT_EQ(shown("snack bar after Space"),
              QStringLiteral("Arvex（adviceLogs）に保存しました。"));
}

TEST_F(DesktopWindowTest, ArrowsMoveBetweenChipsAndSpaceOrEnterPressesOne) {
    ASSERT_TRUE(reached("first chip")) << report();
    EXPECT_EQ(shown("chip focus after Right"), QStringLiteral("chip30d"));
    EXPECT_EQ(shown("chip focus after Right at the end"), QStringLiteral("smoothChip"));
    EXPECT_EQ(shown("smoothing after Space"),
              shown("smoothing before Space") == QStringLiteral("true") ? QStringLiteral("false")
                                                                        : QStringLiteral("true"));
    EXPECT_EQ(shown("chip focus after Left"), QStringLiteral("chipAll"));
    EXPECT_EQ(shown("all chip after Enter"), QStringLiteral("true"));
}

TEST_F(DesktopWindowTest, CsvPreviewIsReachedByTabAndSelectedAndCopiedWithTheKeyboard) {
    ASSERT_TRUE(reached("preview button")) << report();
    ASSERT_TRUE(reached("preview")) << report();
    // The header and the log that Space saved on the home page, with the typed sales.
    EXPECT_TRUE(shown("preview").startsWith(QStringLiteral("ts,sales,cogs,")))
        << shown("preview").toStdString();
    EXPECT_TRUE(shown("preview").contains(QStringLiteral(",2000000.0,")))
        << shown("preview").toStdString();
    EXPECT_EQ(shown("preview selection"), shown("preview"));
    EXPECT_EQ(shown("clipboard"), shown("preview"));
}

}  // namespace
