// Runs the app in the Linux runner of the bundle, in a real window under Xvfb (the test runs
// under xvfb-run), and uses the toolkit's own texts as a desktop user does: the text menu of the
// amount fields and of the advice on the home page, the back arrows' tooltip on the pages that
// have one, and the text menu of the PIN field and of the CSV preview on the settings page, over
// two stored logs whose note holds a CR, an LF and a double quote. One run serves every check.

#include "app_run.h"
#include "app_runner.h"
#include "box_folder.h"
#include "clean_output.h"
#include "one_run_suite.h"

#include "../../qstring_printer.h"

#include "arvex/arvex.h"
#include "run_task.h"

#include <QMap>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using tavrel::testing::AppRunner;
using tavrel::testing::endedCleanly;
using tavrel::testing::namesOf;

// The advice at the start amounts, in the gentle tone.
const QString startAdvice = QStringLiteral(
    "良い結果です。GM 40.0%、OM 14.0%。"
    "健全な利益率です。"
    "人件費と経費の推移を引き続き確認しましょう。");
const QString menuEntry = QStringLiteral("textMenu");
const QString lastEntry = QStringLiteral("textMenuSelectAll");

// The CSV text of the two logs stored before the app starts, row by row, the header first.
const QString csvRows[] = {
    QStringLiteral("ts,sales,cogs,labor,expense,gm,om,note\n"),
    QStringLiteral("1735689600000,1000.0,,,,0.25,0.5,\"a\r\nb \"\"q\"\"\"\n"),
    QStringLiteral("1735689600001,2000.0,,,,0.25,0.5,\n"),
};

void storeLogs() {
    tavrel::testing::openBoxFolder();
    const auto logs = arvex::testing::runTask(arvex::Arvex().openBox(QStringLiteral("adviceLogs")));
    std::vector<std::pair<arvex::Key, arvex::Value>> entries;
    for (const std::int64_t index : {0, 1}) {
        const std::int64_t ts = 1735689600000 + index;
        const arvex::MapRef log = arvex::Map::make(
            {{"ts", ts}, {"sales", 1000.0 * (index + 1)}, {"gm", 0.25}, {"om", 0.5}});
        if (index == 0) {
            log->set("note", QStringLiteral("a\r\nb \"q\""));
        }
        entries.emplace_back(QString::number(ts) + QStringLiteral("_gentle"), log);
    }
    arvex::testing::runTask(logs->putAll(std::move(entries)));
    arvex::testing::runTask(logs->close());
}

struct TextsRun : tavrel::testing::AppRun {
    TextsRun() { storeLogs(); }

    bool reachedSettings = false;
    // Each text menu opened, by step: its entries in order, each text followed by "+" when it
    // is enabled and "-" when not; empty when no menu opened.
    QMap<QString, QString> menus;
    // By step, the item whose menu it was, and the one with the focus once it had closed.
    QMap<QString, QString> owners;
    QMap<QString, QString> focusAfter;
    // What the app showed after each step, by step.
    QMap<QString, QString> shown;
    // The clipboard's bytes after each copy, by step.
    QMap<QString, QByteArray> copied;
};

// The step `step`: `opening`, a command of the runner's report hook, opens the text menu of the
// item `owner`, and `closing` (a click on one of its entries, or a key) closes it.
void useMenu(AppRunner& runner, TextsRun& run, const QString& step, const QString& owner,
             const QString& opening, const QString& closing) {
    runner.send(opening);
    runner.waitForLastItems([](const QStringList& last) { return last.contains(lastEntry); });
    const QStringList items = runner.itemLines();
    const QStringList names = items.isEmpty() ? QStringList() : namesOf(items.last());
    QString entries;
    for (const QString& name : names) {
        if (name.startsWith(menuEntry)) {
            const bool enabled = runner.property(name, QStringLiteral("enabled")) == "true";
            entries += runner.textOf(name) + (enabled ? "+ " : "- ");
        }
    }
    run.menus[step] = entries.trimmed();
    run.owners[step] = owner;
    if (names.contains(lastEntry)) {
        runner.send(closing);
        runner.waitForLastItems([](const QStringList& last) { return !last.contains(lastEntry); });
        run.focusAfter[step] = runner.focused();
    }
}

// The text of the tool tip shown, once it is `expected` (a tool tip fades out), or the last one
// read.
QString toolTipShown(AppRunner& runner, const QString& expected) {
    QString text;
    for (int look = 0; look < 200 && runner.running(); ++look) {
        text = runner.ask(QStringLiteral("tooltip"), QStringLiteral("tooltip "));
        if (text == expected) {
            break;
        }
        QThread::msleep(100);
    }
    return text;
}

void useAmountFields(AppRunner& runner, TextsRun& run) {
    useMenu(runner, run, "sales field, right-click", "salesField", "click salesField right",
            "click textMenuSelectAll");
    run.shown["sales field selection"] = runner.property("salesField", "selectedText");
    useMenu(runner, run, "sales field all selected, Menu key", "salesField", "key Menu",
            "click textMenuCopy");
    run.copied["sales field"] = runner.clipboardBytes();

    // Tab selects the next field's text.
    runner.send(QStringLiteral("key Tab"));
    useMenu(runner, run, "cogs field reached by Tab, Shift+F10", "cogsField", "key Shift+F10",
            "click textMenuPaste");
    run.shown["cogs field after paste"] = runner.textOf("cogsField");
    runner.send(QStringLiteral("key Return"));
    run.shown["gross profit after paste"] = runner.textOf("grossProfitCardValue", "¥0");

    runner.send(QStringLiteral("key Tab"));
    useMenu(runner, run, "labour field reached by Tab, right-click", "laborField",
            "click laborField right", "click textMenuCut");
    run.shown["labour field after cut"] = runner.textOf("laborField");
    run.copied["labour field"] = runner.clipboardBytes();
    useMenu(runner, run, "empty labour field, right-click", "laborField", "click laborField right",
            "key Escape");
}

void useAdvice(AppRunner& runner, TextsRun& run) {
    useMenu(runner, run, "advice, right-click", "adviceText", "click adviceText right",
            "click textMenuSelectAll");
    useMenu(runner, run, "advice all selected, Menu key", "adviceText", "key Menu",
            "click textMenuCopy");
    run.copied["advice"] = runner.clipboardBytes();

    // The keyboard selects the first two characters.
    runner.send(QStringLiteral("key Home"));
    runner.send(QStringLiteral("key Shift+Right"));
    runner.send(QStringLiteral("key Shift+Right"));
    useMenu(runner, run, "advice partly selected, Shift+F10", "adviceText", "key Shift+F10",
            "click textMenuCopy");
    run.copied["advice's first characters"] = runner.clipboardBytes();
}

// The back arrow's tooltip on the page that `button` opens: hovered, left for the item
// `elsewhere`, and focused.
void useBackArrow(AppRunner& runner, TextsRun& run, const QString& button, const QString& page,
                  const QString& elsewhere) {
    runner.send("click " + button);
    if (!runner.waitForPage(page) || !runner.waitForPageInPlace()) {
        return;
    }
    const QString back = QStringLiteral("戻る");
    runner.send(QStringLiteral("hover backButton"));
    run.shown[page + " tooltip on hover"] = toolTipShown(runner, back);
    runner.send("hover " + elsewhere);
    run.shown[page + " tooltip elsewhere"] = toolTipShown(runner, QString());
    runner.moveFocusTo(QStringLiteral("backButton"));
    run.shown[page + " tooltip on focus"] = toolTipShown(runner, back);
    runner.send(QStringLiteral("key Return"));
    runner.waitForHomeWithout(page);
    runner.waitForPageInPlace();
}

void useSettingsPage(AppRunner& runner, TextsRun& run) {
    runner.send(QStringLiteral("type pinField 1234"));
    useMenu(runner, run, "PIN field, right-click", "pinField", "click pinField right",
            "click textMenuSelectAll");
    useMenu(runner, run, "PIN field all selected, Menu key", "pinField", "key Menu", "key Escape");

    runner.send(QStringLiteral("click previewButton"));
    runner.textOf(QStringLiteral("snackBarText"),
                  QStringLiteral("プレビューを更新しました（画面下）"));
    useMenu(runner, run, "CSV preview, right-click", "csvPreview", "click csvPreview right",
            "key Escape");
    // The first two rows, copied with Ctrl+C and, after another copy, with the menu.
    runner.send(QStringLiteral("key Shift+Down"));
    runner.send(QStringLiteral("key Shift+Down"));
    runner.send(QStringLiteral("key Ctrl+C"));
    run.copied["CSV rows, Ctrl+C"] = runner.clipboardBytes();
    useMenu(runner, run, "GM field, right-click", "gmField", "click gmField right",
            "click textMenuSelectAll");
    useMenu(runner, run, "GM field all selected, Menu key", "gmField", "key Menu",
            "click textMenuCopy");
    run.copied["GM field"] = runner.clipboardBytes();
    runner.moveFocusTo(QStringLiteral("csvPreview"));
    useMenu(runner, run, "CSV preview rows selected, Shift+F10", "csvPreview", "key Shift+F10",
            "click textMenuCopy");
    run.copied["CSV rows, menu"] = runner.clipboardBytes();
    useMenu(runner, run, "CSV preview rows selected, Menu key", "csvPreview", "key Menu",
            "click textMenuSelectAll");
    useMenu(runner, run, "CSV preview all selected, Menu key", "csvPreview", "key Menu",
            "click textMenuCopy");
    run.copied["CSV text, menu"] = runner.clipboardBytes();
}

void useApp(TextsRun& run, AppRunner& runner) {
    useAdvice(runner, run);
    useAmountFields(runner, run);
    useBackArrow(runner, run, QStringLiteral("dashboardButton"),
                 QStringLiteral("mvp07DashboardPage"), QStringLiteral("chip7d"));
    useBackArrow(runner, run, QStringLiteral("reportButton"), QStringLiteral("mvp06ReportPage"),
                 QStringLiteral("weeklyPdfSaveButton"));
    useBackArrow(runner, run, QStringLiteral("cloudSyncButton"),
                 QStringLiteral("mvp05CloudSyncPage"), QStringLiteral("initialUploadButton"));
    runner.send(QStringLiteral("click settingsButton"));
    run.reachedSettings = runner.waitForPage(QStringLiteral("mvp04SettingsExportPage")) &&
                          runner.waitForPageInPlace();
    if (run.reachedSettings) {
        useSettingsPage(runner, run);
    }
}

std::unique_ptr<TextsRun> runApp() {
    return tavrel::testing::runFromHome<TextsRun>(QStringLiteral("texts"), useApp);
}

class ToolkitTextsWindowTest : public tavrel::testing::OneRunSuite<TextsRun, runApp> {
  protected:
    static QString shown(const QString& step) { return run().shown.value(step); }
    static QByteArray copied(const char* step) {
        return run().copied.value(QString::fromUtf8(step));
    }
    static std::string report() { return run().runner->report().join('\n').toStdString(); }
};

TEST_F(ToolkitTextsWindowTest, RunsToTheEndWithoutError) {
    ASSERT_TRUE(run().reachedHome) << errors();
    EXPECT_TRUE(run().reachedSettings) << report();
    EXPECT_TRUE(endedCleanly(*run().runner));
}

// A field's menu cuts, copies, pastes and selects all; a selectable text's copies and selects
// all. What cannot apply is disabled: cut and copy without a selection, paste with nothing on
// the clipboard, select all with everything or nothing to select, and cut and copy of the PIN's
// hidden text, which the toolkit copies in no way.
TEST_F(ToolkitTextsWindowTest, TextMenusOfferTheToolkitsJapaneseEntriesThatApply) {
    const struct {
        const char* step;
        const char* entries;
    } cases[] = {
        {"advice, right-click", "コピー- すべてを選択+"},
        {"advice all selected, Menu key", "コピー+ すべてを選択-"},
        {"advice partly selected, Shift+F10", "コピー+ すべてを選択+"},
        // The clipboard holds the advice from here on.
        {"sales field, right-click", "切り取り- コピー- 貼り付け+ すべてを選択+"},
        {"sales field all selected, Menu key", "切り取り+ コピー+ 貼り付け+ すべてを選択-"},
        {"cogs field reached by Tab, Shift+F10", "切り取り+ コピー+ 貼り付け+ すべてを選択-"},
        {"labour field reached by Tab, right-click", "切り取り+ コピー+ 貼り付け+ すべてを選択-"},
        {"empty labour field, right-click", "切り取り- コピー- 貼り付け+ すべてを選択-"},
        {"PIN field, right-click", "切り取り- コピー- 貼り付け+ すべてを選択+"},
        {"PIN field all selected, Menu key", "切り取り- コピー- 貼り付け+ すべてを選択-"},
        {"CSV preview, right-click", "コピー- すべてを選択+"},
        {"GM field, right-click", "切り取り- コピー- 貼り付け+ すべてを選択+"},
        {"GM field all selected, Menu key", "切り取り+ コピー+ 貼り付け+ すべてを選択-"},
        {"CSV preview rows selected, Shift+F10", "コピー+ すべてを選択+"},
        {"CSV preview rows selected, Menu key", "コピー+ すべてを選択+"},
        {"CSV preview all selected, Menu key", "コピー+ すべてを選択-"},
    };
    ASSERT_TRUE(run().reachedHome) << errors();
    for (const auto& expected : cases) {
        EXPECT_EQ(run().menus.value(QString::fromUtf8(expected.step)),
                  QString::fromUtf8(expected.entries))
            << expected.step;
    }
}

TEST_F(ToolkitTextsWindowTest, FieldMenuSelectsCopiesPastesAndCutsTheFieldsText) {
    EXPECT_EQ(shown("sales field selection"), QStringLiteral("1000000")) << report();
    EXPECT_EQ(copied("sales field"), QByteArray("1000000"));
    // The pasted amount is the one that Enter applies.
    EXPECT_EQ(shown("cogs field after paste"), QStringLiteral("1000000"));
    EXPECT_EQ(shown("gross profit after paste"), QStringLiteral("¥0"));
    EXPECT_EQ(shown("labour field after cut"), QString());
    EXPECT_EQ(copied("labour field"), QByteArray("180000"));
    EXPECT_EQ(copied("GM field"), QByteArray("0.35"));
}

TEST_F(ToolkitTextsWindowTest, AdviceMenuCopiesExactlyTheSelectedText) {
    EXPECT_EQ(copied("advice"), startAdvice.toUtf8()) << report();
    EXPECT_EQ(copied("advice's first characters"), startAdvice.left(2).toUtf8());
}

TEST_F(ToolkitTextsWindowTest, CsvPreviewMenuCopiesTheSameBytesAsCtrlC) {
    ASSERT_TRUE(run().reachedSettings) << report();
    const QByteArray firstRows = (csvRows[0] + csvRows[1]).toUtf8();
    EXPECT_EQ(copied("CSV rows, Ctrl+C"), firstRows);
    EXPECT_EQ(copied("CSV rows, menu"), firstRows);
    EXPECT_EQ(copied("CSV text, menu"), (csvRows[0] + csvRows[1] + csvRows[2]).toUtf8());
}

// A chosen entry and Esc alike leave the keyboard with the text whose menu it was.
TEST_F(ToolkitTextsWindowTest, ClosedMenuGivesTheKeyboardBackToItsText) {
    ASSERT_TRUE(run().reachedSettings) << report();
    EXPECT_EQ(run().focusAfter.size(), run().owners.size());
    for (auto step = run().focusAfter.cbegin(); step != run().focusAfter.cend(); ++step) {
        EXPECT_EQ(step.value(), run().owners.value(step.key())) << step.key().toStdString();
    }
}

TEST_F(ToolkitTextsWindowTest, BackArrowsShowTheToolkitsTooltipOnHoverAndOnKeyboardFocus) {
    for (const char* page : {"mvp07DashboardPage", "mvp06ReportPage", "mvp05CloudSyncPage"}) {
        SCOPED_TRACE(page);
        EXPECT_EQ(shown(QString::fromUtf8(page) + " tooltip on hover"), QStringLiteral("戻る"))
            << report();
        EXPECT_EQ(shown(QString::fromUtf8(page) + " tooltip elsewhere"), QString());
        EXPECT_EQ(shown(QString::fromUtf8(page) + " tooltip on focus"), QStringLiteral("戻る"));
    }
}

}  // namespace
