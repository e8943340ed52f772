#pragma once

#include <QString>
#include <QStringList>

#include "text_lines.h"

#include <string>
#include <vector>

namespace host_tests {

using desktop::testing::Lines;

// How one start of Pellix under Wine is set up.
struct WineStart {
    int dpi = 96;
    // "0", "1" or "missing": the user's AppsUseLightTheme value.
    QString lightTheme = QStringLiteral("missing");
    // UTF-16 arguments, which may hold any code unit.
    QStringList arguments;
    // Without data\app.so the engine cannot be made.
    bool withApplication = true;
    // How the probe ends the run: "close" closes the window, "quit" posts a quit message while
    // the window is open, "throw" fails the entry routine.
    QString probeEnding = QStringLiteral("close");
};

// What that start left: the exit code, and the report that the probe, the engine's trace and
// the dwmapi recorder wrote together, in the order of their lines.
struct WineRun {
    bool finished = false;
    int exitCode = -1;
    Lines report;
    std::string errors;
};

// Runs Pellix once, in a fresh copy of the Windows bundle with the test tools beside it, in the
// suite's Wine prefix, from another folder than the program's. Needs an X display.
WineRun runPellix(const WineStart& start);

// The run of `start` that this test program made under `name`, made on first request; suites
// that look at the same start share one run.
const WineRun& sharedRun(const std::string& name, const WineStart& start);

// Helpers over a report.
// The rest of the first line that starts with prefix, or "(missing)".
std::string lineAfter(const Lines& lines, const std::string& prefix);
// Every line that starts with prefix, whole.
Lines linesStartingWith(const Lines& lines, const std::string& prefix);
// The index of the first line equal to line, or lines.size().
std::size_t indexOf(const Lines& lines, const std::string& line);
// Lower-case hexadecimal text of bytes.
std::string hexOf(const std::string& bytes);

}  // namespace host_tests
