/*
 * Times one start of the app runner by polling the report file that the runner writes. startRunner
 * points TAVREL_RUNNER_REPORT at start.report in the home folder and starts one stopwatch just
 * before the process. It polls until a "shown frames=" line appears, then until homePageAloneAt
 * finds the home page, and reads VmHWM from /proc. Finally it closes standard input and requires a
 * clean exit. Standard error goes to start.errors, whose text is added to the thrown messages.
 */
#include "runner_start.h"

#include "stopwatch.h"

#include "app_runner.h"
#include "runner_environment.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <functional>
#include <stdexcept>
#include <string>

namespace tavrel::bench {

namespace {

// No start takes this long; the bound only guards against a runner that hangs.
constexpr double kGiveUpSeconds = 120;

QStringList reportLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // A report that is missing or not yet written gives no lines, so polling simply continues.
    // Empty lines are dropped.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool hasShownLine(const QStringList& lines) {
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("shown frames="))) {
            return true;
        }
    }
    return false;
}

QString errorsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The peak resident memory of process `pid`, in KiB.
qint64 peakKibibytes(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:")) {
                // A line such as "VmHWM:   262144 kB" loses its six-character label, is trimmed,
                // and its first word, 262144, is parsed.
                return line.mid(6).trimmed().split(' ').front().toLongLong();
            }
        }
    }
    // Also reached when the file opens but has no VmHWM line.
    throw std::runtime_error("cannot read the runner's VmHWM");
}

}  // namespace

RunnerStart startRunner(const QString& home) {
    const QString report = QDir(home).filePath(QStringLiteral("start.report"));
    const QString errors = QDir(home).filePath(QStringLiteral("start.errors"));
    QProcessEnvironment environment = desktop::testing::runnerEnvironment(home);
    environment.insert(QStringLiteral("TAVREL_RUNNER_REPORT"), report);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home);
    // Files rather than pipes: nobody reads them while the runner starts.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(errors);

    const Stopwatch stopwatch;
    process.start(QStringLiteral(APP_BUNDLE "/tavrel"));
    // Each poll rereads the whole report file.
    const auto secondsUntil = [&](const std::function<bool(const QStringList&)>& reached) {
        while (!reached(reportLines(report))) {
            // Also notices a runner that ended.
            if (process.waitForFinished(1) || process.state() == QProcess::NotRunning) {
                throw std::runtime_error("the runner ended while starting: " +
                                         errorsOf(errors).toStdString());
            }
            if (stopwatch.seconds() > kGiveUpSeconds) {
                throw std::runtime_error("the runner did not start in time");
            }
        }
        // Both times come from the same stopwatch, so homeSeconds counts from the process start,
        // not from "shown".
        return stopwatch.seconds();
    };

    RunnerStart start;
    start.shownSeconds = secondsUntil(hasShownLine);
    start.homeSeconds = secondsUntil(
        [](const QStringList& lines) { return testing::homePageAloneAt(lines) != -1; });
    // Read while the runner is still alive, before its input is closed. KiB divided by 1024 gives
    // MiB, e.g. 262144 gives 256.
    start.peakMebibytes = static_cast<double>(peakKibibytes(process.processId())) / 1024;

    // The runner quits when its standard input ends.
    process.closeWriteChannel();
    // After 60 s the runner is killed and reaped before the throw.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        throw std::runtime_error("the runner did not quit at the end of its input");
    }
    // A crash or a nonzero exit code both count as failure.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        throw std::runtime_error("the runner failed: " + errorsOf(errors).toStdString());
    }
    return start;
}

}  // namespace tavrel::bench
