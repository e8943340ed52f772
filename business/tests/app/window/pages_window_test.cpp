// Runs the app in the Linux runner of the bundle, in a real window under Xvfb, and goes from the
// home screen to the report page and to the cloud-sync page and back, as a person would. One run
// serves every check.

#include "app_run.h"
#include "app_runner.h"
#include "clean_output.h"
#include "one_run_suite.h"

#include <QImage>
#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using tavrel::testing::AppRunner;
using tavrel::testing::endedCleanly;
using tavrel::testing::namesOf;

const QString reportScreenshot = QStringLiteral(SCREENSHOT_DIR "/report_page.png");
const QString cloudSyncScreenshot = QStringLiteral(SCREENSHOT_DIR "/cloud_sync_page.png");

struct PagesRun : tavrel::testing::AppRun {
    // What the run saw at each step, by step.
    QMap<QString, bool> seen;
    QMap<QString, QString> shownTexts;
};

// The navigator takes no presses while a page slides in, so the first press on a new page may
// go unheeded: presses `button` until a frame after the first press shows the item `shown`.
bool pressUntilShown(AppRunner& runner, const QString& button, const QString& shown) {
    const qsizetype before = runner.itemLines().size();
    for (int press = 0; press < 20; ++press) {
        runner.send("click " + button);
        for (int look = 0; look < 5; ++look) {
            const QStringList items = runner.itemLines();
            for (qsizetype index = before; index < items.size(); ++index) {
                if (namesOf(items.at(index)).contains(shown)) {
                    return true;
                }
            }
            QThread::msleep(100);
        }
    }
    return false;
}

void useReportPage(AppRunner& runner, PagesRun& run) {
    runner.send(QStringLiteral("click reportButton"));
    run.seen["report page"] = runner.waitForPage(QStringLiteral("mvp06ReportPage"));
    // A press that is taken shows the bar in the next frame: only unheeded presses are repeated.
    run.seen["progress bar"] = pressUntilShown(runner, QStringLiteral("monthlyShareButton"),
                                               QStringLiteral("reportProgress"));
    run.shownTexts["report snack bar"] = runner.textOf(
        QStringLiteral("snackBarText"), QStringLiteral("Monthly share: not implemented (stub)."));
    run.seen["progress bar gone"] = runner.waitForLastItems([](const QStringList& names) {
        return names.contains(QStringLiteral("mvp06ReportPage")) &&
               !names.contains(QStringLiteral("reportProgress"));
    });
    run.seen["report screenshot"] = runner.grab(reportScreenshot);
    runner.send(QStringLiteral("click backButton"));
    run.seen["home after report"] = runner.waitForHomeWithout(QStringLiteral("mvp06ReportPage"));
}

void useCloudSyncPage(AppRunner& runner, PagesRun& run) {
    // One saved log for the page to count.
    runner.send(QStringLiteral("click saveButton"));
    run.shownTexts["save snack bar"] = runner.textOf(
        QStringLiteral("snackBarText"), QStringLiteral("Arvex（adviceLogs）に保存しました。"));
    // The snack bar goes after its time, so that the next message shows a new one.
    runner.textOf(QStringLiteral("snackBarText"), QStringLiteral(""));

    runner.send(QStringLiteral("click cloudSyncButton"));
    run.seen["cloud-sync page"] = runner.waitForPage(QStringLiteral("mvp05CloudSyncPage"));
    run.shownTexts["count"] =
        runner.textOf(QStringLiteral("localRecordsText"), QStringLiteral("Local records: 1"));
    run.seen["delete local snack bar"] =
        pressUntilShown(runner, QStringLiteral("deleteLocalButton"), QStringLiteral("snackBar"));
    run.shownTexts["cloud-sync snack bar"] = runner.textOf(
        QStringLiteral("snackBarText"), QStringLiteral("Delete local: not implemented (stub)."));
    run.seen["cloud-sync screenshot"] = runner.grab(cloudSyncScreenshot);
    runner.send(QStringLiteral("click backButton"));
    run.seen["home after cloud sync"] =
        runner.waitForHomeWithout(QStringLiteral("mvp05CloudSyncPage"));

    runner.send(QStringLiteral("click cloudSyncButton"));
    run.seen["cloud-sync page again"] = runner.waitForPage(QStringLiteral("mvp05CloudSyncPage"));
    run.shownTexts["count again"] =
        runner.textOf(QStringLiteral("localRecordsText"), QStringLiteral("Local records: 1"));
}

std::unique_ptr<PagesRun> runApp() {
    return tavrel::testing::runFromHome<PagesRun>(QStringLiteral("pages"),
                                                  [](PagesRun& run, AppRunner& runner) {
                                                      useReportPage(runner, run);
                                                      useCloudSyncPage(runner, run);
                                                  });
}

class PagesWindowTest : public tavrel::testing::OneRunSuite<PagesRun, runApp> {
  protected:
    static bool seen(const char* step) { return run().seen.value(QString::fromUtf8(step)); }
    static std::string shown(const char* step) {
        return run().shownTexts.value(QString::fromUtf8(step)).toStdString();
    }
    static std::string items() {
        return run().runner->itemLines().join(QLatin1Char('\n')).toStdString();
    }
    // The report's lines other than the items of the frames.
    static std::string texts() {
        QStringList lines = run().runner->report();
        lines.removeIf(
            [](const QString& line) { return line.startsWith(QStringLiteral("items ")); });
        return lines.join(QLatin1Char('\n')).toStdString();
    }
};

TEST_F(PagesWindowTest, RunsToTheEndWithoutError) {
    ASSERT_TRUE(run().reachedHome) << errors();
    EXPECT_TRUE(endedCleanly(*run().runner));
}

TEST_F(PagesWindowTest, ReportPageIsBusyThenSaysItsActionIsNotImplemented) {
    EXPECT_TRUE(seen("report page")) << items();
    EXPECT_TRUE(seen("progress bar")) << items();
    EXPECT_EQ(shown("report snack bar"), "Monthly share: not implemented (stub).") << texts();
    EXPECT_TRUE(seen("progress bar gone")) << items();
}

TEST_F(PagesWindowTest, BackArrowsReturnToTheHomePage) {
    EXPECT_TRUE(seen("home after report")) << items();
    EXPECT_TRUE(seen("home after cloud sync")) << items();
}

TEST_F(PagesWindowTest, CloudSyncPageCountsTheSavedLogAndDeleteLocalChangesNothing) {
    EXPECT_EQ(shown("save snack bar"), "Arvex（adviceLogs）に保存しました。");
    EXPECT_TRUE(seen("cloud-sync page")) << items();
    EXPECT_TRUE(seen("delete local snack bar")) << items();
    EXPECT_EQ(shown("count"), "Local records: 1");
    EXPECT_EQ(shown("cloud-sync snack bar"), "Delete local: not implemented (stub).");
    EXPECT_TRUE(seen("cloud-sync page again")) << items();
    EXPECT_EQ(shown("count again"), "Local records: 1");
}

TEST_F(PagesWindowTest, ScreenshotsOfBothPagesAreKept) {
    for (const QString& screenshot : {reportScreenshot, cloudSyncScreenshot}) {
        SCOPED_TRACE(screenshot.toStdString());
        EXPECT_EQ(QImage(screenshot).size(), QSize(1280, 720));
    }
    EXPECT_TRUE(seen("report screenshot"));
    EXPECT_TRUE(seen("cloud-sync screenshot"));
}

}  // namespace
