// Runs the app in the Linux runner of the bundle, in a real window under Xvfb (the test runs
// under xvfb-run): a save on the home page, then the settings page opened from it, a PIN and two
// targets saved there and the CSV preview made. The page has no back control, so the run ends
// on it. One run serves every check.

#include "app_run.h"
#include "app_runner.h"
#include "box_folder.h"
#include "clean_output.h"
#include "one_run_suite.h"

#include "arvex/arvex.h"
#include "run_task.h"

#include <QImage>
#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using tavrel::testing::AppRunner;
using tavrel::testing::endedCleanly;

const QString pageName = QStringLiteral("mvp04SettingsExportPage");
const QString screenshot = QStringLiteral(SCREENSHOT_DIR "/settings_page.png");

struct SettingsRun : tavrel::testing::AppRun {
    bool openedPage = false;
    bool grabbed = false;
    // What the page showed after each step, by name.
    QMap<QString, QString> shown;
    arvex::Value entry;
};

// The settings entry "app" in the box folder, read after the runner has ended.
arvex::Value readEntry() {
    tavrel::testing::openBoxFolder();
    const auto box = arvex::testing::runTask(arvex::Arvex().openBox(QStringLiteral("prefs")));
    const arvex::Value entry = box->get("app");
    arvex::testing::runTask(box->close());
    return entry;
}

void useSettingsPage(AppRunner& runner, QMap<QString, QString>& shown) {
    for (const char* field :
         {"pinField", "gmField", "omField", "csvPreview", "csvPreviewPlaceholder"}) {
        shown[QStringLiteral("%1 at the start").arg(field)] = runner.textOf(field);
    }
    runner.send(QStringLiteral("type pinField 1234"));
    runner.send(QStringLiteral("click savePinButton"));
    shown["pin snack bar"] = runner.textOf("snackBarText", "PIN を保存しました");

    runner.send(QStringLiteral("type gmField  0.4 "));
    runner.send(QStringLiteral("type omField abc"));
    runner.send(QStringLiteral("click saveTargetsButton"));
    shown["targets snack bar"] = runner.textOf("snackBarText", "目標値を保存しました（GM/OM）");

    runner.send(QStringLiteral("click previewButton"));
    shown["preview"] = runner.textOf("csvPreview");
    shown["preview rows"] = runner.property("csvPreviewRows", "count");
    shown["preview snack bar"] =
        runner.textOf("snackBarText", "プレビューを更新しました（画面下）");
}

std::unique_ptr<SettingsRun> runApp() {
    auto run = tavrel::testing::runFromHome<SettingsRun>(
        QStringLiteral("settings"), [](SettingsRun& run, AppRunner& runner) {
            runner.send(QStringLiteral("click saveButton"));
            run.shown["home snack bar"] =
                runner.textOf("snackBarText", "Arvex（adviceLogs）に保存しました。");
            runner.send(QStringLiteral("click settingsButton"));
            // The page takes presses once it has come to rest.
            run.openedPage = runner.waitForItem(pageName) != -1 && runner.waitForPageInPlace();
            if (run.openedPage) {
                useSettingsPage(runner, run.shown);
                run.grabbed = runner.grab(screenshot);
            }
        });
    // Read once the runner has ended and let go of the box.
    run->entry = readEntry();
    return run;
}

class SettingsWindowTest : public tavrel::testing::OneRunSuite<SettingsRun, runApp> {
  protected:
    static QString shown(const char* step) { return run().shown.value(QString::fromUtf8(step)); }
};

TEST_F(SettingsWindowTest, RunsToTheEndWithoutError) {
    EXPECT_TRUE(run().reachedHome) << errors();
    EXPECT_TRUE(endedCleanly(*run().runner));
}

TEST_F(SettingsWindowTest, HomeButtonOpensThePageWithEmptyFieldsAndNoPreview) {
    ASSERT_TRUE(run().openedPage) << errors();
    EXPECT_EQ(shown("pinField at the start"), QString());
    EXPECT_EQ(shown("gmField at the start"), QStringLiteral("0.35"));
    EXPECT_EQ(shown("omField at the start"), QStringLiteral("0.10"));
    EXPECT_EQ(shown("csvPreview at the start"), QString());
    EXPECT_EQ(shown("csvPreviewPlaceholder at the start"), QStringLiteral("（まだありません）"));
}

TEST_F(SettingsWindowTest, SavesShowTheirSnackBarsAndReachTheSettingsEntry) {
    EXPECT_EQ(shown("pin snack bar"), QStringLiteral("PIN を保存しました"));
    EXPECT_EQ(shown("targets snack bar"), QStringLiteral("目標値を保存しました（GM/OM）"));

    ASSERT_TRUE(run().entry.holds<arvex::MapRef>()) << run().entry.toString().toStdString();
    const arvex::MapRef entry = run().entry.asMap();
    // The home page's save wrote the entry first; the page changed two of its keys in place.
    std::vector<QString> keys;
    for (const auto& [key, value] : *entry) {
        keys.push_back(key.asString());
    }
    EXPECT_EQ(keys, (std::vector<QString>{"pin", "isAdmin", "scoreTargets", "updatedAt"}));
    ASSERT_TRUE(entry->find("pin")->holds<QString>());
    const QString pin = entry->find("pin")->asString();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9a-f]{32}:[0-9a-f]{64}$")).match(pin).hasMatch())
        << pin.toStdString();
    const arvex::MapRef targets = entry->find("scoreTargets")->asMap();
    EXPECT_EQ(targets->size(), 2u);
    EXPECT_EQ(*targets->find("gm"), arvex::Value(0.4));
    EXPECT_EQ(*targets->find("op"), arvex::Value(0.1));
}

TEST_F(SettingsWindowTest, PreviewShowsTheHeaderAndTheHomePagesLog) {
    // The runner reads a text on one line: each LF shows as a space.
    const QRegularExpression preview(
        QStringLiteral("^ts,sales,cogs,labor,expense,gm,om,note "
                       "\\d{13},1000000\\.0,600000\\.0,180000\\.0,80000\\.0,0\\.4,0\\.14, $"));
    EXPECT_TRUE(preview.match(shown("preview")).hasMatch()) << shown("preview").toStdString();
    // Rows, and with them no placeholder.
    EXPECT_EQ(shown("preview rows"), QStringLiteral("2"));
    EXPECT_EQ(shown("preview snack bar"), QStringLiteral("プレビューを更新しました（画面下）"));
}

TEST_F(SettingsWindowTest, PageScreenshotIsKept) {
    ASSERT_TRUE(run().grabbed);
    EXPECT_EQ(QImage(screenshot).size(), QSize(1280, 720));
}

}  // namespace
