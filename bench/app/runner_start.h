#pragma once

// One start of the bundle's Linux runner in a real window (under Xvfb), the whole app with its
// boxes in `<home>/Documents/arvex`, watched through the runner's test report.

#include <QString>

namespace tavrel::bench {

struct RunnerStart {
    // From the process's start to the report's "shown" line: the window is shown after the
    // engine's first frame.
    double shownSeconds = 0;
    // From the process's start to the first frame that shows the home page alone.
    double homeSeconds = 0;
    // The runner's peak resident memory (VmHWM) once the home page shows, just before it ends.
    double peakMebibytes = 0;
};

// Starts the runner with `home` as its home folder, waits for the home page, then ends it by
// closing its standard input. Throws when it ends early or fails.
RunnerStart startRunner(const QString& home);

}  // namespace tavrel::bench
