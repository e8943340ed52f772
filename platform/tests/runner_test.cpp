// Runs the Linux runner once, over the probe application, in a copy of the bundle, and checks
// what the probe and the engine's trace saw. Needs an X display (the test runs under xvfb-run).

#include "process_end.h"
#include "runner_environment.h"
#include "text_lines.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Includes an empty argument, non-ASCII texts and a text with a space, so the hex lines in the
// probe log show that each argument arrives whole and in UTF-8.
const QStringList arguments{QStringLiteral("plain"), QString(), QStringLiteral("日本語"),
                            QStringLiteral("two words"), QStringLiteral("größe")};

using desktop::testing::Lines;
using desktop::testing::linesOf;

// What one run of the runner left behind: how it exited, its standard error, and the lines of the
// probe log and of the engine trace.
struct RunnerRun {
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int exitCode = -1;
    Lines probeLog;
    Lines engineTrace;
    std::string errors;
};

// Starts the runner with a fresh temporary home that holds both output files, then reads them
// before home's destructor deletes the folder.
std::unique_ptr<RunnerRun> runRunner() {
    auto run = std::make_unique<RunnerRun>();
    QTemporaryDir home;
    const QString probeLog = home.filePath(QStringLiteral("probe.log"));
    const QString engineTrace = home.filePath(QStringLiteral("engine.trace"));

    QProcessEnvironment environment = desktop::testing::runnerEnvironment(home.path());
    environment.insert(QStringLiteral("TAVREL_PROBE_LOG"), probeLog);
    environment.insert(QStringLiteral("DESKTOP_ENGINE_TRACE"), engineTrace);

    QProcess runner;
    runner.setProcessEnvironment(environment);
    // Started from another folder: the runner finds "data" beside itself, not in the working one.
    runner.setWorkingDirectory(home.path());
    runner.start(QStringLiteral(PROBE_BUNDLE "/tavrel"), arguments);
    // The result is not needed here: a run that is killed at the bound shows up as a crash in
    // exitStatus.
    desktop::testing::waitForEndOrKill(runner, 120000);
    run->exitStatus = runner.exitStatus();
    run->exitCode = runner.exitCode();
    run->errors = runner.readAllStandardError().toStdString();
    run->probeLog = linesOf(probeLog);
    run->engineTrace = linesOf(engineTrace);
    return run;
}

// Returns the rest of the first line that begins with prefix, or "(missing)" when no line does, so
// a failed check prints that text.
std::string lineStartingWith(const Lines& lines, const std::string& prefix) {
    for (const std::string& line : lines) {
        if (line.starts_with(prefix)) {
            return line.substr(prefix.size());
        }
    }
    return "(missing)";
}

class RunnerTest : public ::testing::Test {
  protected:
    // The runner runs once for the whole suite, and every test checks that same run.
    static void SetUpTestSuite() { run_ = runRunner().release(); }
    static void TearDownTestSuite() { delete run_; }

    static const RunnerRun& run() { return *run_; }

  private:
    static RunnerRun* run_;
};

RunnerRun* RunnerTest::run_ = nullptr;

TEST_F(RunnerTest, ExitsWithZeroWhenTheWindowCloses) {
    EXPECT_EQ(run().exitStatus, QProcess::NormalExit) << run().errors;
    EXPECT_EQ(run().exitCode, 0) << run().errors;
    // No "error " line means that the probe's start-up did not throw.
    EXPECT_EQ(lineStartingWith(run().probeLog, "error "), "(missing)");
}

TEST_F(RunnerTest, EntryRoutineGetsTheArgumentsAsUtf8) {
    Lines expected{"arguments " + std::to_string(arguments.size())};
    for (const QString& argument : arguments) {
        expected.push_back("argument " + argument.toUtf8().toHex().toStdString());
    }

    const Lines& log = run().probeLog;
    // Only the leading lines are compared. With 5 arguments, the first 6 lines must be the count
    // followed by one hex line per argument; a shorter log fails.
    EXPECT_EQ(Lines(log.begin(), log.begin() + std::min(log.size(), expected.size())), expected)
        << run().errors;
}

TEST_F(RunnerTest, RegistersThePluginsInTheirFixedOrder) {
    const Lines expected{
        "registrar NimboDocstorePlugin", "registrar FileSaverPlugin",
        "registrar NimboAuthPlugin",     "registrar NimboCorePlugin",
        "registrar ScreenInfoPlugin",    "registrar SharePlugin",
        "registrar UrlLauncherPlugin",   "registrar WindowManagerPlugin",
    };

    // The whole trace must match, so an extra line or a change in order fails the test.
    EXPECT_EQ(run().engineTrace, expected);
}

TEST_F(RunnerTest, WindowStartsHiddenAtItsSizeAndTitle) {
    EXPECT_EQ(lineStartingWith(run().probeLog, "at-entry "),
              "visible=0 title=Pellix size=1280x720");
}

TEST_F(RunnerTest, WindowIsShownOnlyAfterTheFirstFrame) {
    const std::string shown = lineStartingWith(run().probeLog, "shown frames=");

    ASSERT_NE(shown, "(missing)") << run().errors;
    // The probe counts frames swapped before the window became visible and fully opaque; at least
    // 1 means a frame was drawn before the window was shown.
    EXPECT_GE(std::stoi(shown), 1);
}

TEST_F(RunnerTest, ApplicationSetsTheTitleThroughTheWindowManager) {
    EXPECT_EQ(lineStartingWith(run().probeLog, "title "), "Tavrel");
}

}  // namespace
