#include "page_presses.h"

#include "app_runner.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace tavrel::bench {

namespace {

using testing::AppRunner;

void fail(const AppRunner& runner, const std::string& what) {
    throw std::runtime_error(what + ": " + runner.errors());
}

void openPage(AppRunner& runner, const QString& button, const QString& page) {
    if (!runner.waitForHomePageAlone()) {
        fail(runner, "the home page never showed");
    }
    runner.send("click " + button);
    if (runner.waitForItem(page) == -1 || !runner.waitForPageInPlace()) {
        fail(runner, "the page " + page.toStdString() + " never came to rest");
    }
}

// Which frame after an input a time runs to, as the runner's report names it: the next one, or
// the last one before the window rests.
const QString nextFrame = QStringLiteral("drawn ");
const QString lastFrame = QStringLiteral("settled ");

// Sends `command`, which gives input, and waits for the runner's line `frame` of it: the seconds
// from the input to that frame, and, when `after` is given, the report's lines after that one,
// at least one.
double secondsToFrame(AppRunner& runner, const QString& command, const QString& frame,
                      QStringList* after = nullptr) {
    const qsizetype before = runner.report().size();
    double seconds = -1;
    runner.send(command);
    runner.waitForReport([&](const QStringList& lines) {
        for (qsizetype index = before; index < lines.size(); ++index) {
            const QString& line = lines.at(index);
            // The lines after it come once they have been written.
            if (line.startsWith(frame) && line.endsWith(' ' + command) &&
                (after == nullptr || index + 1 < lines.size())) {
                seconds = line.section(QLatin1Char(' '), 1, 1).toDouble() / 1000;
                if (after != nullptr) {
                    *after = lines.mid(index + 1);
                }
                return true;
            }
        }
        return false;
    });
    if (seconds < 0) {
        fail(runner, "no frame came after " + command.toStdString());
    }
    return seconds;
}

}  // namespace

PreviewPress pressCsvPreview(const QString& home) {
    AppRunner runner(home, QStringLiteral("preview"));
    openPage(runner, QStringLiteral("settingsButton"), QStringLiteral("mvp04SettingsExportPage"));

    PreviewPress press;
    QStringList after;
    press.pressSeconds =
        secondsToFrame(runner, QStringLiteral("click previewButton"), nextFrame, &after);
    // The items line of that frame, written after it, names the rows it drew.
    if (after.isEmpty() || !after.front().startsWith(QStringLiteral("items ")) ||
        !testing::namesOf(after.front()).contains(QStringLiteral("csvPreviewRow"))) {
        fail(runner, "the frame after the press showed no rows");
    }

    if (!runner.moveFocusTo(QStringLiteral("csvPreview"))) {
        fail(runner, "the preview never took the focus");
    }
    // Each of them moves the rows, so that each is answered by a frame.
    for (const char* key : {"PgDown", "PgDown", "PgDown", "Down", "End", "PgUp", "Up", "Home"}) {
        press.slowestScrollSeconds = std::max(
            press.slowestScrollSeconds,
            secondsToFrame(runner, QStringLiteral("key ") + QString::fromUtf8(key), nextFrame));
    }
    runner.finish();
    return press;
}

double pressDashboardAll(const QString& home) {
    AppRunner runner(home, QStringLiteral("dashboard"));
    openPage(runner, QStringLiteral("dashboardButton"), QStringLiteral("mvp07DashboardPage"));
    // The chart may show its new picture a frame after the chips show the press.
    const double seconds = secondsToFrame(runner, QStringLiteral("click chipAll"), lastFrame);
    if (runner.property(QStringLiteral("chipAll"), QStringLiteral("selected")) !=
        QStringLiteral("true")) {
        fail(runner, "the chip All was not selected");
    }
    runner.finish();
    return seconds;
}

}  // namespace tavrel::bench
