#pragma once

// Presses in the running app: the bundle's Linux runner in a real window (under Xvfb), its boxes
// in `<home>/Documents/arvex`, driven through its test report as a person uses it. Each time
// runs from the input to the first frame that the window drew after it, as the runner measures
// it. Each call starts a fresh runner and ends it; it throws when the app fails on the way.

#include <QString>

namespace tavrel::bench {

struct PreviewPress {
    // The press of "プレビューを生成" to the frame that shows the first rows.
    double pressSeconds = 0;
    // The slowest of a run of scroll keys through the preview, each to its frame.
    double slowestScrollSeconds = 0;
};

// Opens the settings page from the home page, presses the preview button, then scrolls the
// preview with the keyboard.
PreviewPress pressCsvPreview(const QString& home);

// Opens the dashboard from the home page and presses its chip "All"; the time runs to the last
// frame before the window rests, the one that shows the chart of all logs.
double pressDashboardAll(const QString& home);

}  // namespace tavrel::bench
