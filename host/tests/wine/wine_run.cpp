/*
 * Runs the Windows build of Pellix under Wine in a throwaway copy of its bundle, then collects the
 * exit code, standard error and report lines. runPellix points both the probe report and the
 * engine trace at one file, starts the launcher with DPI, theme and escaped arguments, and waits
 * for wineserver to drain the prefix before reading that file. sharedRun keeps each run by name,
 * so many tests share one start. The search helpers answer with "(missing)", an empty list or
 * lines.size() when nothing matches, and never throw.
 */
#include "wine_run.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

namespace host_tests {

using desktop::testing::linesOf;
namespace {

// Guards against a run that never ends; not a time limit under test.
constexpr int kGuardMilliseconds = 240000;

// For example, /tmp/r/report.txt becomes Z:\tmp\r\report.txt.
QString windowsPath(const QString& unixPath) {
    // A fresh prefix maps drive Z: to the Unix root.
    return QStringLiteral("Z:") + QString(unixPath).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// The launcher's spelling of an argument: plain ASCII, every other UTF-16 unit as \uXXXX.
QString escaped(const QString& argument) {
    QString text;
    for (const QChar unit : argument) {
        if (unit.unicode() >= 0x20 && unit.unicode() < 0x7f && unit != QLatin1Char('\\')) {
            text += unit;
        } else {
            text += QStringLiteral("\\u%1").arg(unit.unicode(), 4, 16, QLatin1Char('0'));
        }
    }
    return text;
}

void makeBundle(const QString& folder, bool withApplication) {
    namespace fs = std::filesystem;
    const fs::path target = folder.toStdString();
    fs::copy(fs::path(WINDOWS_BUILD_DIR) / "bundle", target, fs::copy_options::recursive);
    // Test tools are copied flat beside the program, which is where the dwmapi=n override looks
    // for the test's dwmapi.dll.
    for (const auto& tool : fs::directory_iterator(fs::path(WINDOWS_BUILD_DIR) / "test_tools")) {
        fs::copy(tool.path(), target / tool.path().filename());
    }
    if (!withApplication) {
        // Without app.so, engine creation fails, which is the case the start-failure test checks.
        fs::remove(target / "data" / "app.so");
    }
}

QProcessEnvironment wineEnvironment(const QString& report, const QString& probeEnding) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WINEPREFIX"), QStringLiteral(WINE_PREFIX));
    // No .NET or HTML engine prompts; the test's dwmapi.dll beside the program.
    environment.insert(QStringLiteral("WINEDLLOVERRIDES"),
                       QStringLiteral("mscoree,mshtml=;dwmapi=n"));
    environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("fixme-all"));
    environment.insert(QStringLiteral("TAVREL_PROBE_REPORT"), windowsPath(report));
    // The probe and the engine trace share one file, so their lines form a single ordered sequence
    // that indexOf comparisons rely on.
    environment.insert(QStringLiteral("DESKTOP_ENGINE_TRACE"), windowsPath(report));
    environment.insert(QStringLiteral("TAVREL_PROBE_ENDING"), probeEnding);
    return environment;
}

// Waits until every process of the prefix has ended, so that the next run starts afresh.
void waitForPrefix(const QProcessEnvironment& environment) {
    QProcess server;
    server.setProcessEnvironment(environment);
    server.start(QStringLiteral(WINESERVER), {QStringLiteral("-w")});
    server.waitForFinished(kGuardMilliseconds);
}

}  // namespace

WineRun runPellix(const WineStart& start) {
    QTemporaryDir root;
    if (!root.isValid()) {
        throw std::runtime_error("Cannot make a temporary folder.");
    }
    const QString bundle = root.filePath(QStringLiteral("app"));
    makeBundle(bundle, start.withApplication);
    const QString report = root.filePath(QStringLiteral("report.txt"));
    const QProcessEnvironment environment = wineEnvironment(report, start.probeEnding);

    // The launcher is the program that wine64 runs. "--" ends the launcher's own options, so every
    // argument after it belongs to Pellix.
    QStringList arguments{bundle + QStringLiteral("/pellix_launch.exe"),
                          QStringLiteral("--dpi"),
                          QString::number(start.dpi),
                          QStringLiteral("--light-theme"),
                          start.lightTheme,
                          QStringLiteral("--")};
    for (const QString& argument : start.arguments) {
        arguments.append(escaped(argument));
    }
    QProcess wine;
    wine.setProcessEnvironment(environment);
    // Started from another folder: the engine finds "data" beside the program.
    wine.setWorkingDirectory(root.path());
    wine.start(QStringLiteral(WINE64), arguments);

    WineRun run;
    // On timeout, finished is false and the process is killed; the second wait has no limit so
    // that the kill completes.
    run.finished = wine.waitForFinished(kGuardMilliseconds);
    if (!run.finished) {
        wine.kill();
        wine.waitForFinished();
    }
    // An abnormal end is reported as -1, so a crash or kill is never mistaken for a real exit
    // code.
    run.exitCode = wine.exitStatus() == QProcess::NormalExit ? wine.exitCode() : -1;
    run.errors = wine.readAllStandardError().toStdString();
    // The prefix is drained before the report is read, so lines written by processes that end late
    // are included. The temporary folder is removed when root goes out of scope, after linesOf has
    // read it.
    waitForPrefix(environment);
    run.report = linesOf(report);
    return run;
}

const WineRun& sharedRun(const std::string& name, const WineStart& start) {
    // Each run lives until the process exits. A later call with a known name returns the stored
    // run even when start differs.
    static std::map<std::string, std::unique_ptr<WineRun>> runs;
    std::unique_ptr<WineRun>& run = runs[name];
    if (!run) {
        // If runPellix throws, the entry stays null, so the next call for that name tries again.
        run = std::make_unique<WineRun>(runPellix(start));
    }
    return *run;
}

std::string lineAfter(const Lines& lines, const std::string& prefix) {
    for (const std::string& line : lines) {
        if (line.starts_with(prefix)) {
            // Only the first matching line counts. Later lines with the same prefix are ignored.
            return line.substr(prefix.size());
        }
    }
    return "(missing)";
}

Lines linesStartingWith(const Lines& lines, const std::string& prefix) {
    Lines found;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                 [&](const std::string& line) { return line.starts_with(prefix); });
    return found;
}

std::size_t indexOf(const Lines& lines, const std::string& line) {
    // An absent line gives lines.size(), so a less-than comparison treats it as coming after every
    // line that is present.
    return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

std::string hexOf(const std::string& bytes) {
    // Lower-case hexadecimal pairs, for example "é" in UTF-8 gives "c3a9". An empty string gives
    // "".
    return QByteArray::fromStdString(bytes).toHex().toStdString();
}

}  // namespace host_tests
