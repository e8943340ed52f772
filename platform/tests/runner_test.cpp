// Runs the Linux runner once, over the probe application, in a copy of the bundle, and checks
// what the probe and the engine's trace saw. Needs an X display (the test runs under xvfb-run).

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QStringList arguments{QStringLiteral("plain"), QString(), QStringLiteral("日本語"),
                            QStringLiteral("two words"), QStringLiteral("größe")};

struct RunnerRun {
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int exitCode = -1;
    QByteArrayList probeLog;
    QByteArrayList engineTrace;
    QByteArray errors;
};

QByteArrayList linesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArrayList lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

std::unique_ptr<RunnerRun> runRunner() {
    auto run = std::make_unique<RunnerRun>();
    QTemporaryDir home;
    const QString runtimeDir = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtimeDir);
    QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString probeLog = home.filePath(QStringLiteral("probe.log"));
    const QString engineTrace = home.filePath(QStringLiteral("engine.trace"));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QSG_RENDER_LOOP"), QStringLiteral("basic"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    environment.insert(QStringLiteral("TAVREL_PROBE_LOG"), probeLog);
    environment.insert(QStringLiteral("DESKTOP_ENGINE_TRACE"), engineTrace);
    // Xvfb has no session bus; told so, Qt leaves no half-made D-Bus connection behind.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    // Mesa unloads its software driver when the display closes, and with it the globals that
    // still point at the driver's memory, which LeakSanitizer would then report. Loaded
    // first, the driver stays to the end.
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(MESA_SOFTWARE_DRIVER));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":verify_asan_link_order=0"));

    QProcess runner;
    runner.setProcessEnvironment(environment);
    // Started from another folder: the runner finds "data" beside itself, not in the working one.
    runner.setWorkingDirectory(home.path());
    runner.start(QStringLiteral(PROBE_BUNDLE "/tavrel"), arguments);
    // A guard against a runner that never ends, not a time limit under test.
    if (!runner.waitForFinished(120000)) {
        runner.kill();
        runner.waitForFinished();
    }
    run->exitStatus = runner.exitStatus();
    run->exitCode = runner.exitCode();
    run->errors = runner.readAllStandardError();
    run->probeLog = linesOf(probeLog);
    run->engineTrace = linesOf(engineTrace);
    return run;
}

QByteArray lineStartingWith(const QByteArrayList& lines, const QByteArray& prefix) {
    for (const QByteArray& line : lines) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size());
        }
    }
    return "(missing)";
}

class RunnerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { run_ = runRunner().release(); }
    static void TearDownTestSuite() { delete run_; }

    static const RunnerRun& run() { return *run_; }

  private:
    static RunnerRun* run_;
};

RunnerRun* RunnerTest::run_ = nullptr;

TEST_F(RunnerTest, ExitsWithZeroWhenTheWindowCloses) {
    EXPECT_EQ(run().exitStatus, QProcess::NormalExit) << run().errors.toStdString();
    EXPECT_EQ(run().exitCode, 0) << run().errors.toStdString();
    EXPECT_EQ(lineStartingWith(run().probeLog, "error "), "(missing)");
}

TEST_F(RunnerTest, EntryRoutineGetsTheArgumentsAsUtf8) {
    QByteArrayList expected{"arguments " + QByteArray::number(arguments.size())};
    for (const QString& argument : arguments) {
        expected.append("argument " + argument.toUtf8().toHex());
    }

    EXPECT_EQ(run().probeLog.mid(0, expected.size()), expected) << run().errors.toStdString();
}

TEST_F(RunnerTest, RegistersThePluginsInTheirFixedOrder) {
    const QByteArrayList expected{
        "registrar NimboDocstorePlugin", "registrar FileSaverPlugin",
        "registrar NimboAuthPlugin",     "registrar NimboCorePlugin",
        "registrar ScreenInfoPlugin",    "registrar SharePlugin",
        "registrar UrlLauncherPlugin",   "registrar WindowManagerPlugin",
    };

    EXPECT_EQ(run().engineTrace, expected);
}

TEST_F(RunnerTest, WindowStartsHiddenAtItsSizeAndTitle) {
    EXPECT_EQ(lineStartingWith(run().probeLog, "at-entry "),
              "visible=0 title=Pellix size=1280x720");
}

TEST_F(RunnerTest, WindowIsShownOnlyAfterTheFirstFrame) {
    const QByteArray shown = lineStartingWith(run().probeLog, "shown frames=");
    bool isNumber = false;
    const int frames = shown.toInt(&isNumber);

    ASSERT_TRUE(isNumber) << shown.toStdString() << '\n' << run().errors.toStdString();
    EXPECT_GE(frames, 1);
}

TEST_F(RunnerTest, ApplicationSetsTheTitleThroughTheWindowManager) {
    EXPECT_EQ(lineStartingWith(run().probeLog, "title "), "Tavrel");
}

}  // namespace
