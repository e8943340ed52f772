// The app-level benchmarks over 100,000 advice logs: the dashboard's reload, the settings
// page's CSV preview, the start of the whole app in the Linux runner against a fresh start with
// no boxes, and presses in the running app (the CSV preview with 10,000, 100,000 and 400,000
// logs, the dashboard's "All"), each from the press to the frame after it. Each figure is the
// median of 5 runs. Prints the machine, then a Markdown table; progress goes to standard error.
// Runs under Xvfb, as the runner needs a display:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench/app/app_bench

#include "advice_log_records.h"
#include "build_description.h"
#include "log_boxes.h"
#include "page_presses.h"
#include "page_timings.h"
#include "results_table.h"
#include "runner_start.h"
#include "stopwatch.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <stdexcept>
#include <vector>

namespace tavrel::bench {

namespace {

constexpr std::size_t kLogs = 100'000;
constexpr std::size_t kFewerLogs = 10'000;
constexpr std::size_t kMoreLogs = 400'000;
constexpr int kRuns = 5;
constexpr std::int64_t kDay = 86'400'000;
constexpr double kReloadGoal = 0.050;
constexpr double kPreviewGoal = 0.200;
// In the running app, from the press to the frame after it: 100 ms beyond one frame of a 60 Hz
// screen, and a scroll key within two frames.
constexpr double kPreviewFrameGoal = 0.100 + 1.0 / 60;
constexpr double kScrollFrameGoal = 2.0 / 60;
// 150 ms beyond one frame of a 60 Hz screen.
constexpr double kDashboardFrameGoal = 0.150 + 1.0 / 60;

struct Row {
    QString measurement;
    QString data;
    double seconds = 0;
    QString details;
    QString goal;
};

void progress(const char* step) {
    std::cerr << step << "…" << std::endl;
}

QString milliseconds(double seconds) {
    return QLocale(QLocale::English).toString(seconds * 1000, 'f', 1) + QStringLiteral(" ms");
}

QString megabytes(double bytes) {
    return QString::number(bytes / 1e6, 'f', 1) + QStringLiteral(" MB");
}

QString below(double seconds, double goal) {
    return QStringLiteral("< %1 ms: %2")
        .arg(QString::number(goal * 1000, 'g', 4), seconds < goal ? "met" : "short");
}

QString logsText(std::size_t count) {
    return grouped(static_cast<double>(count)) + QStringLiteral(" logs");
}

void print(const std::vector<Row>& rows) {
    std::cout << "| Measurement | Data | Median time | Details | Goal |\n"
              << "|---|---|---:|---|---|\n";
    for (const Row& row : rows) {
        std::cout << "| " << row.measurement.toStdString() << " | " << row.data.toStdString()
                  << " | " << milliseconds(row.seconds).toStdString() << " | "
                  << row.details.toStdString() << " | "
                  << (row.goal.isEmpty() ? QStringLiteral("—") : row.goal).toStdString() << " |\n";
    }
}

QString homeFolder(const QTemporaryDir& home) {
    if (!home.isValid()) {
        throw std::runtime_error("cannot make a temporary home folder");
    }
    return home.path();
}

QString boxFolderOf(const QString& home) {
    return QDir(home).filePath(QStringLiteral("Documents/arvex"));
}

void benchmarkPages(const std::vector<AdviceLogRecord>& records, const QString& boxFolder,
                    std::vector<Row>& rows) {
    std::int64_t newest = 0;
    for (const AdviceLogRecord& record : records) {
        newest = std::max(newest, tsOf(record));
    }
    // A minute after the last save, as when the dashboard is opened right after it.
    const std::int64_t now = newest + 60'000;
    const QString logs = logsText(records.size());
    openLogBoxes(boxFolder);

    for (const int days : {0, 30}) {
        progress(days == 0 ? "dashboard reload, All" : "dashboard reload, 30 days");
        const auto inRange = std::count_if(records.begin(), records.end(), [&](const auto& record) {
            return days == 0 || tsOf(record) > now - days * kDay;
        });
        const double seconds = medianSeconds(kRuns, [&] { return timeDashboardReload(days, now); });
        rows.push_back(
            {days == 0 ? QStringLiteral("Dashboard reload, \"All\" (`selectRange(0)`)")
                       : QStringLiteral("Dashboard reload, 30 days (`selectRange(30)`)"),
             logs, seconds,
             grouped(static_cast<double>(inRange)) + QStringLiteral(" logs in the range, smoothed"),
             below(seconds, kReloadGoal)});
    }

    progress("CSV preview");
    CsvPreview preview;
    std::vector<double> texts;
    const double seconds = medianSeconds(kRuns, [&] {
        preview = timeCsvPreview();
        texts.push_back(preview.textSeconds);
        return preview.seconds;
    });
    rows.push_back(
        {QStringLiteral("CSV preview (`exportCsvPreview`)"), logs, seconds,
         QStringLiteral("then the whole text, as a copy of all of it makes it: %1 "
                        "(%2 characters, %3 as UTF-8)")
             .arg(milliseconds(median(texts)), grouped(static_cast<double>(preview.characters)),
                  megabytes(static_cast<double>(preview.utf8Bytes))),
         below(seconds, kPreviewGoal)});
    closeLogBoxes();
}

// Calls `use` with a fresh home folder that holds a copy of the box files of `boxFolder`, or
// no box files when it is empty.
template <class Use>
auto inFreshHome(const QString& boxFolder, const Use& use) {
    const QTemporaryDir folder;
    const QString path = homeFolder(folder);
    if (!boxFolder.isEmpty()) {
        copyBoxFiles(boxFolder, boxFolderOf(path));
    }
    return use(path);
}

// `kRuns` starts of the runner, each in a fresh home folder with a copy of the box files of
// `boxFolder`, or with no box files when it is empty.
void benchmarkStart(const QString& boxFolder, const QString& data, std::vector<Row>& rows) {
    std::vector<double> shown;
    std::vector<double> home;
    std::vector<double> peak;
    for (int run = 0; run < kRuns; ++run) {
        const RunnerStart start = inFreshHome(boxFolder, startRunner);
        shown.push_back(start.shownSeconds);
        home.push_back(start.homeSeconds);
        peak.push_back(start.peakMebibytes);
    }
    rows.push_back({QStringLiteral("Runner start to the first frame (\"shown\")"),
                    data,
                    median(shown),
                    QStringLiteral("home page after %1; peak memory (VmHWM) %2 MiB")
                        .arg(milliseconds(median(home)))
                        .arg(median(peak), 0, 'f', 1),
                    {}});
}

// The preview button pressed in `kRuns` fresh runners, each then scrolling the preview.
void benchmarkPreviewPress(const QString& boxFolder, std::size_t logs, std::vector<Row>& rows) {
    std::vector<double> press;
    std::vector<double> scroll;
    for (int run = 0; run < kRuns; ++run) {
        const PreviewPress made = inFreshHome(boxFolder, pressCsvPreview);
        press.push_back(made.pressSeconds);
        scroll.push_back(made.slowestScrollSeconds);
    }
    const double seconds = median(press);
    const double slowestScroll = median(scroll);
    rows.push_back({QStringLiteral("CSV preview in the app, press to the next frame"),
                    logsText(logs), seconds,
                    QStringLiteral("then the slowest of 8 scroll keys to its frame: %1 (%2)")
                        .arg(milliseconds(slowestScroll), below(slowestScroll, kScrollFrameGoal)),
                    below(seconds, kPreviewFrameGoal)});
}

void benchmarkDashboardPress(const QString& boxFolder, std::size_t logs, std::vector<Row>& rows) {
    std::vector<double> press;
    for (int run = 0; run < kRuns; ++run) {
        press.push_back(inFreshHome(boxFolder, pressDashboardAll));
    }
    const double seconds = median(press);
    rows.push_back({QStringLiteral("Dashboard \"All\" in the app, press to the drawn chart"),
                    logsText(logs), seconds,
                    QStringLiteral("from the default 30 days, smoothed; to the frame that shows "
                                   "the new chart"),
                    below(seconds, kDashboardFrameGoal)});
}

void run() {
    std::cout << "Machine: " << QThread::idealThreadCount() << " cores; built with "
              << buildDescription() << "; Qt " << qVersion() << "; median of " << kRuns
              << " runs\n";

    progress("writing the boxes");
    const std::vector<AdviceLogRecord> records = makeAdviceLogs(kLogs);
    const QTemporaryDir dataHome;
    const QString boxFolder = boxFolderOf(homeFolder(dataHome));
    writeLogBoxes(boxFolder, records);
    std::cout << "Box files of the " << grouped(static_cast<double>(kLogs)).toStdString()
              << " logs: " << megabytes(static_cast<double>(boxFilesSize(boxFolder))).toStdString()
              << "\n\n";

    const QTemporaryDir fewerHome;
    const QString fewerFolder = boxFolderOf(homeFolder(fewerHome));
    writeLogBoxes(fewerFolder, makeAdviceLogs(kFewerLogs));
    const QTemporaryDir moreHome;
    const QString moreFolder = boxFolderOf(homeFolder(moreHome));
    writeLogBoxes(moreFolder, makeAdviceLogs(kMoreLogs));

    std::vector<Row> rows;
    benchmarkPages(records, boxFolder, rows);
    progress("runner start, no boxes");
    benchmarkStart({}, QStringLiteral("no box files (a first start)"), rows);
    progress("runner start, with the logs");
    benchmarkStart(boxFolder, logsText(records.size()), rows);
    progress("CSV preview in the app, 10,000 logs");
    benchmarkPreviewPress(fewerFolder, kFewerLogs, rows);
    progress("CSV preview in the app, 100,000 logs");
    benchmarkPreviewPress(boxFolder, kLogs, rows);
    progress("CSV preview in the app, 400,000 logs");
    benchmarkPreviewPress(moreFolder, kMoreLogs, rows);
    progress("dashboard All in the app");
    benchmarkDashboardPress(boxFolder, kLogs, rows);
    print(rows);
}

}  // namespace

}  // namespace tavrel::bench

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    try {
        tavrel::bench::run();
    } catch (const std::exception& error) {
        std::cerr << error.what() << std::endl;
        return 1;
    }
    return 0;
}
