// Runs the app in the Linux runner of the bundle, in a real window under Xvfb (the test runs
// under xvfb-run), and checks through the runner's test report what a person would see. A
// second instance starts over the same home folder while the first one runs, and ends by
// itself. The first one then gets typed amounts, a tone and a save on its home page, and a third
// instance starts over the saved boxes. One run serves every check.

#include "app_runner.h"
#include "box_folder.h"
#include "clean_output.h"
#include "one_run_suite.h"
#include "scoped_home.h"

#include "arvex/arvex.h"
#include "run_task.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using tavrel::testing::AppRunner;
using tavrel::testing::endedCleanly;
using tavrel::testing::homePageAloneAt;
using tavrel::testing::namesOf;
using tavrel::testing::showsHomePageAlone;
using tavrel::testing::uncaughtErrorOutput;
using tavrel::testing::withoutErrorsOrQmlWarnings;

// Holds everything runApp records in its single pass; the tests only read it back through run().
struct AppRun {
    // All three runners get this path, so they share one box folder, which a later test requires
    // to lie under it.
    desktop::testing::ScopedHome home;
    std::unique_ptr<AppRunner> first;
    std::unique_ptr<AppRunner> second;
    // Gates useHomePage: if the first runner never reached home, shownTexts stays empty and the
    // home page checks fail on empty strings.
    bool firstReachedHome = false;
    // Sampled only after the second runner has been finished, so it tells whether the first
    // outlived the second's failed start.
    bool firstRanDuringSecond = false;
    bool secondFailed = false;
    bool secondEndedByItself = false;
    // A wait that begins once the second instance is known to have ended.
    bool secondEndedAtALaterWait = false;
    QString boxDirectory;
    // The files there once every runner has ended.
    QStringList boxFiles;
    // What the home page showed after each step, by name.
    QMap<QString, QString> shownTexts;
    std::unique_ptr<AppRunner> third;
    bool thirdReachedHome = false;
    // Keyed by "ts_tone", so a saved dry log gives a key ending in "_dry".
    std::vector<std::pair<QString, arvex::Value>> logs;
};

// Serves both as the text the save step waits for and as the value the test expects.
const QString saveMessage = QStringLiteral("Arvex（adviceLogs）に保存しました。");

// Amounts typed and applied, a tone chosen and a save, on the home page of `runner`.
void useHomePage(AppRunner& runner, QMap<QString, QString>& shown) {
    // The typed amount is not applied until Enter, so the sales card is read only after the next
    // line.
    runner.send(QStringLiteral("type salesField 2,000,000"));
    runner.send(QStringLiteral("enter salesField"));
    // Gross profit follows from the applied sales: 2,000,000 - 600,000 = 1,400,000.
    shown["sales after Enter"] = runner.textOf("salesCardValue", "¥2,000,000");
    shown["gross profit after Enter"] = runner.textOf("grossProfitCardValue");
    // Labour is typed as -5 but applied through the button: the field keeps "-5" while the
    // operating profit counts it as 0.
    runner.send(QStringLiteral("type laborField -5"));
    runner.send(QStringLiteral("click applyButton"));
    shown["operating profit after the button"] =
        runner.textOf("operatingProfitCardValue", "¥1,320,000");
    shown["labour field"] = runner.textOf("laborField");
    // Segment 0 is the dry tone; the saved log's key later ends in "_dry".
    runner.send(QStringLiteral("click toneControlSegment0"));
    shown["advice after dry"] = runner.textOf("adviceText");
    // The margin must not move with the tone: 1,320,000 / 2,000,000 = 66.0%.
    shown["margin after dry"] = runner.textOf("operatingMarginCardValue");
    // This save writes the single adviceLogs entry that readLogs later finds.
    runner.send(QStringLiteral("click saveButton"));
    shown["snack bar"] = runner.textOf("snackBarText", saveMessage);
}

// The advice logs in the box folder, read after every runner has ended.
std::vector<std::pair<QString, arvex::Value>> readLogs() {
    // Only called once every runner has finished, so no instance still holds the box's lock.
    tavrel::testing::openBoxFolder();
    const auto box = arvex::testing::runTask(arvex::Arvex().openBox(QStringLiteral("adviceLogs")));
    std::vector<std::pair<QString, arvex::Value>> logs;
    for (const arvex::Value& log : box->values()) {
        // Builds the key from the "ts" and "tone" fields joined by '_'.
        logs.emplace_back(
            log.asMap()->find("ts")->toString() + '_' + log.asMap()->find("tone")->asString(), log);
    }
    // The box is closed before returning, leaving the folder free for the next reader.
    arvex::testing::runTask(box->close());
    return logs;
}

std::unique_ptr<AppRun> runApp() {
    auto run = std::make_unique<AppRun>();
    run->first = std::make_unique<AppRunner>(run->home.path(), QStringLiteral("first"));
    run->firstReachedHome = run->first->waitForHomePageAlone();

    // Started while the first instance is up and holding the prefs lock, so it is expected to fail
    // at that lock.
    run->second = std::make_unique<AppRunner>(run->home.path(), QStringLiteral("second"));
    // The error output is awaited first, then the exit; a second waitForExit checks that a
    // repeated wait still reports the ended process.
    run->secondFailed = run->second->waitForErrorOutput(uncaughtErrorOutput);
    run->secondEndedByItself = run->second->waitForExit();
    run->secondEndedAtALaterWait = run->second->waitForExit();
    // Finished before the first is sampled, so firstRanDuringSecond covers the whole life of the
    // second.
    run->second->finish();
    run->firstRanDuringSecond = run->first->running();
    if (run->firstReachedHome) {
        useHomePage(*run->first, run->shownTexts);
    }
    // The first must end and release its locks before the third starts over the same boxes.
    run->first->finish();

    // Reaching home here shows that the boxes saved by the first open again.
    run->third = std::make_unique<AppRunner>(run->home.path(), QStringLiteral("third"));
    run->thirdReachedHome = run->third->waitForHomePageAlone();
    run->third->finish();

    run->boxDirectory = tavrel::testing::boxFolder();
    // Sorted by name so the list compares directly with the expected four file names.
    run->boxFiles = QDir(run->boxDirectory).entryList(QDir::Files, QDir::Name);
    // Read last, after the third runner is finished.
    run->logs = readLogs();
    return run;
}

// Unlike QStringList::indexOf, which matches whole lines, this returns the first line that starts
// with `prefix`, or -1 if none does.
qsizetype indexOf(const QStringList& report, const QString& prefix) {
    for (qsizetype index = 0; index < report.size(); ++index) {
        if (report.at(index).startsWith(prefix)) {
            return index;
        }
    }
    return -1;
}

class AppWindowTest : public tavrel::testing::OneRunSuite<AppRun, runApp> {
  protected:
    static QStringList firstReport() { return run().first->report(); }
    // Joins a report into one string, for failure messages only.
    static std::string shown(const QStringList& report) {
        return report.join(QLatin1Char('\n')).toStdString();
    }
};

TEST_F(AppWindowTest, FirstInstanceRunsToTheEndWithoutError) {
    EXPECT_TRUE(run().firstRanDuringSecond);
    EXPECT_TRUE(endedCleanly(*run().first));
}

TEST_F(AppWindowTest, TitleTurnsFromPellixToTavrelBeforeTheWindowIsShown) {
    const QStringList report = firstReport();
    // The order created < titled < shownAt proves the rename happens before the window appears.
    const qsizetype created = report.indexOf(QStringLiteral("title Pellix"));
    const qsizetype titled = report.indexOf(QStringLiteral("title Tavrel"));
    const qsizetype shownAt = indexOf(report, QStringLiteral("shown "));

    EXPECT_NE(created, -1) << shown(report);
    EXPECT_GT(titled, created) << shown(report);
    EXPECT_GT(shownAt, titled) << shown(report);
    // The last title line must be Tavrel, so no rename follows it.
    EXPECT_EQ(report.filter(QStringLiteral("title ")).last(), QStringLiteral("title Tavrel"));
}

TEST_F(AppWindowTest, WindowIsShownOnlyAfterTheFirstFrame) {
    const QStringList report = firstReport();
    const qsizetype shownAt = indexOf(report, QStringLiteral("shown frames="));

    ASSERT_NE(shownAt, -1) << shown(report) << run().first->errors();
    // "shown frames=" is 13 characters, so mid(13) leaves the count: "shown frames=2" gives 2,
    // which is at least 1.
    EXPECT_GE(report.at(shownAt).mid(13).toInt(), 1) << shown(report);
}

TEST_F(AppWindowTest, SplashShowsItsImageAndProgressBarFirst) {
    const QStringList items = run().first->itemLines();

    ASSERT_FALSE(items.isEmpty()) << run().first->errors();
    // The names in the first frame, in which the splash must be complete.
    const QStringList names = namesOf(items.first());
    for (const char* name :
         {"tavrelApp", "navigator", "splashScreen", "splashImage", "splashProgress"}) {
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name << '\n' << shown(items);
    }
    // The home page must not be in that first frame.
    EXPECT_FALSE(names.contains(QStringLiteral("kurvoHomePage"))) << shown(items);
}

TEST_F(AppWindowTest, HomePageReplacesTheSplashAndIsTheOnlyPage) {
    const QStringList items = run().first->itemLines();

    ASSERT_TRUE(run().firstReachedHome) << shown(firstReport()) << run().first->errors();
    // Once the home page is there alone, the splash never comes back, not even below it.
    const qsizetype home = homePageAloneAt(items);
    ASSERT_NE(home, -1) << shown(items);
    for (qsizetype index = home; index < items.size(); ++index) {
        EXPECT_TRUE(showsHomePageAlone(items.at(index))) << shown(items);
    }
}

TEST_F(AppWindowTest, HomePageScreenshotIsKept) {
    const QStringList items = run().first->itemLines();
    const qsizetype home = homePageAloneAt(items);
    ASSERT_NE(home, -1) << shown(items);
    const QString screenshot = QStringLiteral(SCREENSHOT_DIR "/home_page.png");

    // Keeps the frame at index `home`, the first in which the home page stands alone.
    ASSERT_TRUE(run().first->keepScreenshot(home, screenshot));
    const QImage image(screenshot);
    EXPECT_EQ(image.size(), QSize(1280, 720));
}

TEST_F(AppWindowTest, HomePageAppliesTypedAmountsOnEnterAndOnTheButton) {
    const auto& shown = run().shownTexts;

    EXPECT_EQ(shown.value("sales after Enter"), QStringLiteral("¥2,000,000"));
    EXPECT_EQ(shown.value("gross profit after Enter"), QStringLiteral("¥1,400,000"));
    // Labour -5 counts as 0: 2,000,000 - 600,000 - 0 - 80,000.
    EXPECT_EQ(shown.value("operating profit after the button"), QStringLiteral("¥1,320,000"));
    EXPECT_EQ(shown.value("labour field"), QStringLiteral("-5"));
}

TEST_F(AppWindowTest, ToneSwitchChangesTheAdviceAndNotTheFigures) {
    const auto& shown = run().shownTexts;

    EXPECT_TRUE(shown.value("advice after dry").contains(QStringLiteral("GM 70.0% / OM 66.0%")))
        << shown.value("advice after dry").toStdString() << run().first->errors();
    EXPECT_EQ(shown.value("margin after dry"), QStringLiteral("66.0%"));
}

TEST_F(AppWindowTest, SaveShowsTheSnackBarAndTheLogOutlivesTheRun) {
    EXPECT_EQ(run().shownTexts.value("snack bar"), saveMessage);
    EXPECT_TRUE(run().thirdReachedHome) << run().third->errors();
    EXPECT_TRUE(withoutErrorsOrQmlWarnings(*run().third));

    // Exactly one log: the first instance's save. The third instance only opened the box.
    ASSERT_EQ(run().logs.size(), 1u);
    const auto& [key, log] = run().logs.front();
    EXPECT_TRUE(key.endsWith(QStringLiteral("_dry"))) << key.toStdString();
    EXPECT_EQ(*log.asMap()->find("sales"), arvex::Value(2000000.0));
    // Stored as 0 even though "-5" stays in the field.
    EXPECT_EQ(*log.asMap()->find("labor"), arvex::Value(0.0));
}

TEST_F(AppWindowTest, BoxesAndTheirLocksLieInArvexOfTheDocumentsFolder) {
    ASSERT_TRUE(run().boxDirectory.startsWith(run().home.path()))
        << run().boxDirectory.toStdString();
    // Each box appears as a lower-case .arvex file beside its .lock file.
    EXPECT_EQ(run().boxFiles,
              (QStringList{"advicelogs.arvex", "advicelogs.lock", "prefs.arvex", "prefs.lock"}));
}

TEST_F(AppWindowTest, SecondInstanceStopsAtBoxPrefsWithTheLockErrorAndShowsNothing) {
    const std::string errors = run().second->errors();
    const QStringList report = run().second->report();

    ASSERT_TRUE(run().secondFailed) << errors;
    // The line begins with it: nothing, not even a logging category, stands before it.
    const std::string lockError =
        "\nUnhandled exception: Cannot lock " + run().boxDirectory.toStdString() + "/prefs.lock";
    // Prefixing '\n' lets a match at the very start of the output count, while still requiring the
    // message to begin a line.
    EXPECT_NE(('\n' + errors).find(lockError), std::string::npos) << errors;
    // The title was set before the failure, but no "shown" line and no frame followed.
    EXPECT_TRUE(report.contains(QStringLiteral("title Tavrel"))) << shown(report);
    EXPECT_EQ(indexOf(report, QStringLiteral("shown ")), -1) << shown(report);
    EXPECT_TRUE(run().second->itemLines().isEmpty()) << shown(report);
}

TEST_F(AppWindowTest, SecondInstanceEndsByItselfWithStatusOne) {
    EXPECT_TRUE(run().secondEndedByItself) << run().second->errors();
    EXPECT_TRUE(run().secondEndedAtALaterWait);
    // A normal exit with code 1 rather than a crash or a kill.
    EXPECT_EQ(run().second->exitStatus(), QProcess::NormalExit) << run().second->errors();
    EXPECT_EQ(run().second->exitCode(), 1) << run().second->errors();
}

}  // namespace
