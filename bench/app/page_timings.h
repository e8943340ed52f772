#pragma once

// The pages' work on the UI thread, timed through their states' public calls, as the QML
// pages make them. The boxes "adviceLogs" and "prefs" must be open.

#include <QtGlobal>

#include <cstdint>

namespace tavrel::bench {

// Seconds of one dashboard reload at the range chip `days` (0 for "All"), on a state made
// beforehand whose clock says `nowMilliseconds`.
double timeDashboardReload(int days, std::int64_t nowMilliseconds);

struct CsvPreview {
    // The press.
    double seconds = 0;
    // Then the whole text, as a copy of all of it makes it, and its size.
    double textSeconds = 0;
    qsizetype characters = 0;
    qsizetype utf8Bytes = 0;
};

// One press of the settings page's preview button on a state made beforehand, then the whole
// text of its rows.
CsvPreview timeCsvPreview();

}  // namespace tavrel::bench
