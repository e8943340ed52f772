// Runs the app in the Linux runner of the bundle, in a real window under Xvfb (the test runs
// under xvfb-run), and checks through the runner's test report what a person would see. A
// second instance starts over the same home folder while the first one runs. The first one
// then gets typed amounts, a tone and a save on its home page, and a third instance starts
// over the saved boxes. One run serves every check.

#include "runner_environment.h"
#include "scoped_home.h"

#include "arvex/arvex.h"
#include "run_task.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const QByteArray uncaught = "Unhandled exception:";

// A runner over the app, with its report in the home folder.
class AppRunner {
  public:
    // Starts the app at once, with the report path in its environment and the home folder as
    // working directory. The report file is named after `name`, so the first, second and third
    // instances in one home keep separate reports.
    AppRunner(const QString& home, const QString& name)
        : report_(QDir(home).filePath(name + ".report")) {
        QProcessEnvironment environment = desktop::testing::runnerEnvironment(home);
        environment.insert(QStringLiteral("TAVREL_RUNNER_REPORT"), report_);
        process_.setProcessEnvironment(environment);
        process_.setWorkingDirectory(home);
        process_.start(QStringLiteral(APP_BUNDLE "/tavrel"));
    }

    // Waits until `done` holds for the report, or the runner ends or reports an uncaught error;
    // the bound only guards against a runner that hangs.
    bool waitForReport(const std::function<bool(const QStringList&)>& done) {
        // Each round waits at most 100 ms for standard error, so 1200 rounds bound the wait at
        // about two minutes.
        for (int round = 0; round < 1200; ++round) {
            if (done(report())) {
                return true;
            }
            // Once the runner has ended or reported an uncaught error, `done` is checked one last
            // time, so a report finished just before the end still counts.
            if (process_.state() == QProcess::NotRunning || errors_.contains(uncaught)) {
                return done(report());
            }
            process_.waitForReadyRead(100);
            // Standard error is gathered on every round, so errors_ keeps the runner's whole
            // output for the tests' messages.
            errors_ += process_.readAllStandardError();
        }
        return false;
    }

    // Like waitForReport, but on standard error: true once `text` has appeared among the gathered
    // output, even if the runner ended first.
    bool waitForErrorOutput(const QByteArray& text) {
        for (int round = 0; round < 1200 && !errors_.contains(text); ++round) {
            if (process_.state() == QProcess::NotRunning) {
                break;
            }
            process_.waitForReadyRead(100);
            errors_ += process_.readAllStandardError();
        }
        return errors_.contains(text);
    }

    // Ends the runner through its report hook: its standard input ends.
    void finish() {
        // Closing standard input is the signal to end. A runner that has not ended within 60 s is
        // killed.
        process_.closeWriteChannel();
        if (!process_.waitForFinished(60000)) {
            process_.kill();
            process_.waitForFinished();
        }
        // Collects what the runner wrote after the last read, such as messages written while
        // ending.
        errors_ += process_.readAllStandardError();
    }

    // Sends one command of the report hook.
    void send(const QString& command) {
        // One command per line. Waiting until it is written keeps the commands in the order they
        // are sent.
        process_.write(command.toUtf8() + '\n');
        process_.waitForBytesWritten();
    }

    // The text of the item `name`, read through the report hook: once it equals `expected`, or
    // the last one read when it never does (the bound only guards against a runner that hangs).
    QString textOf(const QString& name, const QString& expected = QString()) {
        // For example, textOf("salesCardValue") looks for a last line "text salesCardValue
        // ¥2,000,000" and returns "¥2,000,000".
        const QString prefix = "text " + name + ' ';
        QString text;
        for (int round = 0; round < 100; ++round) {
            // The report's size before the request tells which line is the answer: waitForReport
            // waits until the report has grown past it.
            const qsizetype before = report().size();
            send("text " + name);
            if (!waitForReport([&](const QStringList& lines) { return lines.size() > before; })) {
                break;
            }
            const QStringList lines = report();
            // A last line for some other item yields an empty text, and the loop asks again.
            text = lines.last().startsWith(prefix) ? lines.last().mid(prefix.size()) : QString();
            // A null `expected` takes the first answer. Otherwise the item is asked every 100 ms,
            // at most 100 times, until it shows `expected`.
            if (expected.isNull() || text == expected) {
                break;
            }
            QThread::msleep(100);
        }
        return text;
    }

    bool running() const { return process_.state() == QProcess::Running; }
    QProcess::ExitStatus exitStatus() const { return process_.exitStatus(); }
    int exitCode() const { return process_.exitCode(); }
    std::string errors() const { return errors_.toStdString(); }
    const QString& reportPath() const { return report_; }

    // Reads the file afresh on each call. A report not written yet gives an empty list, and
    // SkipEmptyParts drops the empty part after the final newline.
    QStringList report() const {
        QFile file(report_);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

  private:
    QString report_;
    QProcess process_;
    QByteArray errors_;
};

// The names of an "items" line of the report.
QStringList namesOf(const QString& itemsLine) {
    // mid(6) skips "items " (six characters): "items a,b" gives {"a", "b"}. Callers check the
    // prefix themselves.
    return itemsLine.mid(6).split(QLatin1Char(','));
}

bool showsHomePageAlone(const QString& line) {
    const QStringList names = namesOf(line);
    return line.startsWith(QStringLiteral("items ")) &&
           names.contains(QStringLiteral("kurvoHomePage")) &&
           !names.contains(QStringLiteral("splashScreen"));
}

// The index of the first line showing the home page without the splash, or -1. Callers pass either
// the whole report or only its items lines, and the index counts within what was passed.
qsizetype homePageAloneAt(const QStringList& lines) {
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (showsHomePageAlone(lines.at(index))) {
            return index;
        }
    }
    return -1;
}

// Everything one call of runApp gathers. Every test reads it and none changes it.
struct AppRun {
    desktop::testing::ScopedHome home;
    std::unique_ptr<AppRunner> first;
    std::unique_ptr<AppRunner> second;
    bool firstReachedHome = false;
    bool firstRanDuringSecond = false;
    bool secondFailed = false;
    QString boxDirectory;
    // The files there once every runner has ended.
    QStringList boxFiles;
    // What the home page showed after each step, by name.
    QMap<QString, QString> shownTexts;
    std::unique_ptr<AppRunner> third;
    bool thirdReachedHome = false;
    std::vector<std::pair<QString, arvex::Value>> logs;
};

// The snack bar text that useHomePage waits for after the save, and that the save test expects.
const QString saveMessage = QStringLiteral("Arvex（adviceLogs）に保存しました。");

// Amounts typed and applied, a tone chosen and a save, on the home page of `runner`.
void useHomePage(AppRunner& runner, QMap<QString, QString>& shown) {
    runner.send(QStringLiteral("type salesField 2,000,000"));
    runner.send(QStringLiteral("enter salesField"));
    // Waiting for the applied amount here makes the following reads see the page after Enter.
    shown["sales after Enter"] = runner.textOf("salesCardValue", "¥2,000,000");
    shown["gross profit after Enter"] = runner.textOf("grossProfitCardValue");
    // A negative labour amount, applied by the button rather than by Enter.
    runner.send(QStringLiteral("type laborField -5"));
    runner.send(QStringLiteral("click applyButton"));
    shown["operating profit after the button"] =
        runner.textOf("operatingProfitCardValue", "¥1,320,000");
    shown["labour field"] = runner.textOf("laborField");
    // The tests read this click's results under the tone name "dry", and the saved log's key must
    // end in "_dry".
    runner.send(QStringLiteral("click toneControlSegment0"));
    shown["advice after dry"] = runner.textOf("adviceText");
    shown["margin after dry"] = runner.textOf("operatingMarginCardValue");
    runner.send(QStringLiteral("click saveButton"));
    shown["snack bar"] = runner.textOf("snackBarText", saveMessage);
}

// The advice logs in the box folder, read after every runner has ended.
std::vector<std::pair<QString, arvex::Value>> readLogs(const QString& boxDirectory) {
    // Static, so the application object is made on the first call and lives on. Qt needs argc and
    // argv to outlive it.
    static int argc = 1;
    static char name[] = "app_window_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    // runApp calls this only after every runner has ended, so no instance still holds the box
    // folder.
    arvex::Arvex().init(boxDirectory);
    const auto box = arvex::testing::runTask(arvex::Arvex().openBox(QStringLiteral("adviceLogs")));
    std::vector<std::pair<QString, arvex::Value>> logs;
    for (const arvex::Value& log : box->values()) {
        // Keys are "ts_tone", for example a time followed by "_dry".
        logs.emplace_back(
            log.asMap()->find("ts")->toString() + '_' + log.asMap()->find("tone")->asString(), log);
    }
    arvex::testing::runTask(box->close());
    return logs;
}

std::unique_ptr<AppRun> runApp() {
    auto run = std::make_unique<AppRun>();
    run->first = std::make_unique<AppRunner>(run->home.path(), QStringLiteral("first"));
    // The first instance must reach its home page before the second starts, so that both run over
    // the same home at once.
    run->firstReachedHome = run->first->waitForReport(
        [](const QStringList& report) { return homePageAloneAt(report) != -1; });

    run->second = std::make_unique<AppRunner>(run->home.path(), QStringLiteral("second"));
    // The second instance is expected to stop with an uncaught lock error. finish then ends it if
    // it is still running.
    run->secondFailed = run->second->waitForErrorOutput(uncaught);
    run->second->finish();
    // Checked after the second has ended, to show the first outlived it.
    run->firstRanDuringSecond = run->first->running();
    // Without the home page, shownTexts stays empty and the value tests fail on empty strings.
    if (run->firstReachedHome) {
        useHomePage(*run->first, run->shownTexts);
    }
    // The first ends before the third starts, so the third opens the boxes the first saved.
    run->first->finish();

    run->third = std::make_unique<AppRunner>(run->home.path(), QStringLiteral("third"));
    run->thirdReachedHome = run->third->waitForReport(
        [](const QStringList& report) { return homePageAloneAt(report) != -1; });
    run->third->finish();

    // Where the platform puts the Documents folder of that home.
    run->boxDirectory =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/arvex";
    // QDir::Name sorts the files, so they can be compared with a fixed list.
    run->boxFiles = QDir(run->boxDirectory).entryList(QDir::Files, QDir::Name);
    run->logs = readLogs(run->boxDirectory);
    return run;
}

// The first line that starts with `prefix`, or -1.
qsizetype indexOf(const QStringList& report, const QString& prefix) {
    for (qsizetype index = 0; index < report.size(); ++index) {
        if (report.at(index).startsWith(prefix)) {
            return index;
        }
    }
    return -1;
}

QStringList itemLines(const QStringList& report) {
    QStringList items;
    for (const QString& line : report) {
        if (line.startsWith(QStringLiteral("items "))) {
            items.append(line);
        }
    }
    return items;
}

class AppWindowTest : public ::testing::Test {
  protected:
    // runApp runs once for the whole suite. release hands its result to run_, which
    // TearDownTestSuite deletes.
    static void SetUpTestSuite() { run_ = runApp().release(); }
    static void TearDownTestSuite() { delete run_; }

    static const AppRun& run() { return *run_; }
    static QStringList firstReport() { return run().first->report(); }
    // The report joined into one text, for failure messages.
    static std::string shown(const QStringList& report) {
        return report.join(QLatin1Char('\n')).toStdString();
    }

  private:
    static AppRun* run_;
};

AppRun* AppWindowTest::run_ = nullptr;

TEST_F(AppWindowTest, FirstInstanceRunsToTheEndWithoutError) {
    EXPECT_TRUE(run().firstRanDuringSecond);
    EXPECT_EQ(run().first->exitStatus(), QProcess::NormalExit) << run().first->errors();
    EXPECT_EQ(run().first->exitCode(), 0) << run().first->errors();
    EXPECT_EQ(run().first->errors().find("Unhandled exception"), std::string::npos)
        << run().first->errors();
}

TEST_F(AppWindowTest, TitleTurnsFromPellixToTavrelBeforeTheWindowIsShown) {
    const QStringList report = firstReport();
    // Exact lines: "title Pellix" must come first, then "title Tavrel", then the first "shown "
    // line, and the last title line must be Tavrel's.
    const qsizetype created = report.indexOf(QStringLiteral("title Pellix"));
    const qsizetype titled = report.indexOf(QStringLiteral("title Tavrel"));
    const qsizetype shownAt = indexOf(report, QStringLiteral("shown "));

    EXPECT_NE(created, -1) << shown(report);
    EXPECT_GT(titled, created) << shown(report);
    EXPECT_GT(shownAt, titled) << shown(report);
    EXPECT_EQ(report.filter(QStringLiteral("title ")).last(), QStringLiteral("title Tavrel"));
}

TEST_F(AppWindowTest, WindowIsShownOnlyAfterTheFirstFrame) {
    const QStringList report = firstReport();
    const qsizetype shownAt = indexOf(report, QStringLiteral("shown frames="));

    ASSERT_NE(shownAt, -1) << shown(report) << run().first->errors();
    // mid(13) skips "shown frames=", so "shown frames=3" gives 3.
    EXPECT_GE(report.at(shownAt).mid(13).toInt(), 1) << shown(report);
}

TEST_F(AppWindowTest, SplashShowsItsImageAndProgressBarFirst) {
    const QStringList items = itemLines(firstReport());

    ASSERT_FALSE(items.isEmpty()) << run().first->errors();
    // The first items line is the earliest layout the runner reported.
    const QStringList names = namesOf(items.first());
    for (const char* name :
         {"tavrelApp", "navigator", "splashScreen", "splashImage", "splashProgress"}) {
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name << '\n' << shown(items);
    }
    EXPECT_FALSE(names.contains(QStringLiteral("kurvoHomePage"))) << shown(items);
}

TEST_F(AppWindowTest, HomePageReplacesTheSplashAndIsTheOnlyPage) {
    const QStringList items = itemLines(firstReport());

    ASSERT_TRUE(run().firstReachedHome) << shown(firstReport()) << run().first->errors();
    // Once the home page is there alone, the splash never comes back, not even below it.
    const qsizetype home = homePageAloneAt(items);
    ASSERT_NE(home, -1) << shown(items);
    // Every items line from the first home-only one to the end must show the home page alone.
    for (qsizetype index = home; index < items.size(); ++index) {
        EXPECT_TRUE(showsHomePageAlone(items.at(index))) << shown(items);
    }
}

TEST_F(AppWindowTest, HomePageScreenshotIsKept) {
    const QStringList items = itemLines(firstReport());
    const qsizetype home = homePageAloneAt(items);
    ASSERT_NE(home, -1) << shown(items);
    // Each grab is named after the report path and the 1-based position of its items line: home 2
    // gives "first.report.3.png".
    const QString grab = run().first->reportPath() + '.' + QString::number(home + 1) + ".png";
    // QFile::copy does not overwrite, so an older screenshot is removed first.
    QFile::remove(QStringLiteral(HOME_PAGE_SCREENSHOT));

    ASSERT_TRUE(QFile::copy(grab, QStringLiteral(HOME_PAGE_SCREENSHOT))) << grab.toStdString();
    const QImage image(QStringLiteral(HOME_PAGE_SCREENSHOT));
    EXPECT_EQ(image.size(), QSize(1280, 720));
}

TEST_F(AppWindowTest, HomePageAppliesTypedAmountsOnEnterAndOnTheButton) {
    const auto& shown = run().shownTexts;

    EXPECT_EQ(shown.value("sales after Enter"), QStringLiteral("¥2,000,000"));
    // 2,000,000 − 600,000 = 1,400,000.
    EXPECT_EQ(shown.value("gross profit after Enter"), QStringLiteral("¥1,400,000"));
    // Labour -5 counts as 0: 2,000,000 - 600,000 - 0 - 80,000.
    EXPECT_EQ(shown.value("operating profit after the button"), QStringLiteral("¥1,320,000"));
    EXPECT_EQ(shown.value("labour field"), QStringLiteral("-5"));
}

TEST_F(AppWindowTest, ToneSwitchChangesTheAdviceAndNotTheFigures) {
    const auto& shown = run().shownTexts;

    // 1,400,000 / 2,000,000 = 70.0% and 1,320,000 / 2,000,000 = 66.0%.
    EXPECT_TRUE(shown.value("advice after dry").contains(QStringLiteral("GM 70.0% / OM 66.0%")))
        << shown.value("advice after dry").toStdString() << run().first->errors();
    EXPECT_EQ(shown.value("margin after dry"), QStringLiteral("66.0%"));
}

TEST_F(AppWindowTest, SaveShowsTheSnackBarAndTheLogOutlivesTheRun) {
    EXPECT_EQ(run().shownTexts.value("snack bar"), saveMessage);
    EXPECT_TRUE(run().thirdReachedHome) << run().third->errors();
    EXPECT_EQ(run().third->errors().find("Unhandled exception"), std::string::npos)
        << run().third->errors();

    // Exactly one log: the first instance's save. The third instance only starts and ends.
    ASSERT_EQ(run().logs.size(), 1u);
    const auto& [key, log] = run().logs.front();
    EXPECT_TRUE(key.endsWith(QStringLiteral("_dry"))) << key.toStdString();
    EXPECT_EQ(*log.asMap()->find("sales"), arvex::Value(2000000.0));
    // The stored labour is 0, although the field still shows -5.
    EXPECT_EQ(*log.asMap()->find("labor"), arvex::Value(0.0));
}

TEST_F(AppWindowTest, BoxesAndTheirLocksLieInArvexOfTheDocumentsFolder) {
    ASSERT_TRUE(run().boxDirectory.startsWith(run().home.path()))
        << run().boxDirectory.toStdString();
    EXPECT_EQ(run().boxFiles,
              (QStringList{"advicelogs.arvex", "advicelogs.lock", "prefs.arvex", "prefs.lock"}));
}

TEST_F(AppWindowTest, SecondInstanceStopsAtBoxPrefsWithTheLockErrorAndShowsNothing) {
    const std::string errors = run().second->errors();
    const QStringList report = run().second->report();

    ASSERT_TRUE(run().secondFailed) << errors;
    // The expected path is built from boxDirectory, so the test follows wherever the platform puts
    // the Documents folder.
    const std::string lockError =
        "Unhandled exception: Cannot lock " + run().boxDirectory.toStdString() + "/prefs.lock";
    EXPECT_NE(errors.find(lockError), std::string::npos) << errors;
    // The second instance gets as far as setting the title, but it never shows the window or lays
    // out any item.
    EXPECT_TRUE(report.contains(QStringLiteral("title Tavrel"))) << shown(report);
    EXPECT_EQ(indexOf(report, QStringLiteral("shown ")), -1) << shown(report);
    EXPECT_TRUE(itemLines(report).isEmpty()) << shown(report);
}

}  // namespace
