// Runs the app in the Linux runner of the bundle, in a real window under Xvfb (the test runs
// under xvfb-run), over thousands of advice logs, three of them with notes that hold a CR, an LF,
// commas and double quotes: the settings page's CSV preview of all of them, scrolled, selected
// and copied with the keyboard and the mouse. One run serves every check.

#include "app_run.h"
#include "app_runner.h"
#include "box_folder.h"
#include "clean_output.h"
#include "one_run_suite.h"

#include "arvex/arvex.h"
#include "run_task.h"

#include <QImage>
#include <QMap>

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

const QString screenshot = QStringLiteral(SCREENSHOT_DIR "/csv_preview_many_rows.png");
const QString previewMade = QStringLiteral("プレビューを更新しました（画面下）");
constexpr int plainLogs = 3000;
constexpr std::int64_t firstTs = 1735689600000;

// The notes of the first three logs, as stored and as their CSV cells read.
const std::pair<QString, QString> notes[] = {
    {QStringLiteral("2行目\r\nend"), QStringLiteral("\"2行目\r\nend\"")},
    {QStringLiteral("a\nb"), QStringLiteral("\"a\nb\"")},
    {QStringLiteral("x\ry, \"q\""), QStringLiteral("\"x\ry, \"\"q\"\"\"")},
};

// The CSV rows of the stored logs, the header first, each with its LF.
std::vector<QString> storeLogs() {
    tavrel::testing::openBoxFolder();
    const auto logs = arvex::testing::runTask(arvex::Arvex().openBox(QStringLiteral("adviceLogs")));
    std::vector<std::pair<arvex::Key, arvex::Value>> entries;
    std::vector<QString> rows = {QStringLiteral("ts,sales,cogs,labor,expense,gm,om,note\n")};
    const int count = plainLogs + static_cast<int>(std::size(notes));
    for (int index = 0; index < count; ++index) {
        const std::int64_t ts = firstTs + index;
        const arvex::MapRef log = arvex::Map::make(
            {{"ts", ts}, {"sales", 1000.0 * (index + 1)}, {"gm", 0.25}, {"om", 0.5}});
        QString note;
        if (index < static_cast<int>(std::size(notes))) {
            log->set("note", notes[index].first);
            note = notes[index].second;
        }
        entries.emplace_back(QString::number(ts) + QStringLiteral("_gentle"), log);
        rows.push_back(QString::number(ts) + ',' + QString::number(1000 * (index + 1)) +
                       QStringLiteral(".0,,,,0.25,0.5,") + note + '\n');
    }
    arvex::testing::runTask(logs->putAll(std::move(entries)));
    arvex::testing::runTask(logs->close());
    return rows;
}

struct PreviewRun : tavrel::testing::AppRun {
    // The rows of the logs stored before the app starts.
    std::vector<QString> rows = storeLogs();
    bool openedPage = false;
    bool previewMade = false;
    bool reachedPreview = false;
    bool reachedPreviewAgain = false;
    bool grabbed = false;
    QMap<QString, QString> shown;
    // What the clipboard held after each copy, by step.
    QMap<QString, QByteArray> copied;
};

void usePreview(AppRunner& runner, PreviewRun& run) {
    runner.send(QStringLiteral("click previewButton"));
    run.previewMade = runner.textOf(QStringLiteral("snackBarText"), previewMade) == previewMade;
    run.shown["rows"] = runner.property(QStringLiteral("csvPreviewRows"), QStringLiteral("count"));
    run.shown["laid out rows"] =
        QString::number(namesOf(runner.itemLines().value(runner.itemLines().size() - 1))
                            .count(QStringLiteral("csvPreviewRow")));
    run.shown["made rows"] =
        runner.property(QStringLiteral("csvPreviewRows"), QStringLiteral("model.madeRows"));

    // At the end of the rows, Shift+Up selects the row above the first one in view.
    run.reachedPreview = runner.moveFocusTo(QStringLiteral("csvPreview"));
    runner.send(QStringLiteral("key End"));
    run.shown["scroll at the end"] =
        runner.property(QStringLiteral("csvPreviewRows"), QStringLiteral("contentY"));
    runner.send(QStringLiteral("key Shift+Up"));
    runner.send(QStringLiteral("key Ctrl+C"));
    run.copied["row at the end"] = runner.clipboardBytes();
    run.grabbed = runner.grab(screenshot);

    runner.send(QStringLiteral("key Ctrl+A"));
    runner.send(QStringLiteral("key Ctrl+C"));
    run.copied["all"] = runner.clipboardBytes();

    // A new preview starts again at the top, with nothing selected.
    runner.send(QStringLiteral("click previewButton"));
    run.reachedPreviewAgain = runner.moveFocusTo(QStringLiteral("csvPreview"));
    for (int press = 0; press < 4; ++press) {
        runner.send(QStringLiteral("key Shift+Down"));
    }
    runner.send(QStringLiteral("key Ctrl+C"));
    run.copied["first rows"] = runner.clipboardBytes();

    // On the "ts" at the start of the header row: a double-click, then a triple-click.
    runner.send(QStringLiteral("clicks csvPreviewRows 2 4 8"));
    runner.send(QStringLiteral("key Ctrl+C"));
    run.copied["double-click"] = runner.clipboardBytes();
    runner.send(QStringLiteral("clicks csvPreviewRows 3 4 8"));
    runner.send(QStringLiteral("key Ctrl+C"));
    run.copied["triple-click"] = runner.clipboardBytes();
}

std::unique_ptr<PreviewRun> runApp() {
    return tavrel::testing::runFromHome<PreviewRun>(
        QStringLiteral("csvpreview"), [](PreviewRun& run, AppRunner& runner) {
            runner.send(QStringLiteral("click settingsButton"));
            run.openedPage = runner.waitForItem(QStringLiteral("mvp04SettingsExportPage")) != -1 &&
                             runner.waitForPageInPlace();
            if (run.openedPage) {
                usePreview(runner, run);
            }
        });
}

class CsvPreviewWindowTest : public tavrel::testing::OneRunSuite<PreviewRun, runApp> {
  protected:
    static QString shown(const char* step) { return run().shown.value(QString::fromUtf8(step)); }
    static QByteArray copied(const char* step) {
        return run().copied.value(QString::fromUtf8(step));
    }
    static QByteArray rowsFrom(std::size_t first, std::size_t count) {
        QString text;
        for (std::size_t index = first; index < first + count; ++index) {
            text += run().rows.at(index);
        }
        return text.toUtf8();
    }
};

TEST_F(CsvPreviewWindowTest, RunsToTheEndWithoutError) {
    EXPECT_TRUE(run().openedPage) << errors();
    EXPECT_TRUE(run().previewMade) << errors();
    EXPECT_TRUE(endedCleanly(*run().runner));
}

// Thousands of rows, of which only those near the view are laid out, and only their texts made
// from the logs: the press costs what it shows.
TEST_F(CsvPreviewWindowTest, PreviewLaysOutAndMakesOnlyTheRowsInView) {
    ASSERT_TRUE(run().previewMade) << errors();
    EXPECT_EQ(shown("rows").toInt(), static_cast<int>(run().rows.size()));
    EXPECT_GT(shown("laid out rows").toInt(), 10);
    EXPECT_LT(shown("laid out rows").toInt(), 150);
    EXPECT_GE(shown("made rows").toInt(), shown("laid out rows").toInt());
    EXPECT_LT(shown("made rows").toInt(), 150);
}

TEST_F(CsvPreviewWindowTest, SelectAllCopiesTheWholeCsvTextByteForByte) {
    ASSERT_TRUE(run().reachedPreview) << errors();
    EXPECT_EQ(copied("all"), rowsFrom(0, run().rows.size()));
}

TEST_F(CsvPreviewWindowTest, RowsSelectedWithShiftAndDownCopyTheirCrAndLfInsideCells) {
    ASSERT_TRUE(run().reachedPreviewAgain) << errors();
    EXPECT_EQ(copied("first rows"), rowsFrom(0, 4));
}

TEST_F(CsvPreviewWindowTest, DoubleClickCopiesTheCellsWordAndTripleClickItsRow) {
    ASSERT_TRUE(run().reachedPreviewAgain) << errors();
    EXPECT_EQ(copied("double-click"), QByteArray("ts"));
    EXPECT_EQ(copied("triple-click"), rowsFrom(0, 1));
}

TEST_F(CsvPreviewWindowTest, EndShowsTheLastRowsWhichStaySelectable) {
    ASSERT_TRUE(run().reachedPreview) << errors();
    EXPECT_GT(shown("scroll at the end").toDouble(), 0);
    // One whole row of the last screen.
    const QByteArray row = copied("row at the end");
    std::size_t found = run().rows.size();
    for (std::size_t index = 0; index < run().rows.size(); ++index) {
        if (run().rows[index].toUtf8() == row) {
            found = index;
        }
    }
    EXPECT_GE(found, run().rows.size() - 40) << row.toStdString();
    EXPECT_LT(found, run().rows.size()) << row.toStdString();
}

TEST_F(CsvPreviewWindowTest, ScreenshotOfTheScrolledPreviewIsKept) {
    ASSERT_TRUE(run().grabbed);
    EXPECT_EQ(QImage(screenshot).size(), QSize(1280, 720));
}

}  // namespace
