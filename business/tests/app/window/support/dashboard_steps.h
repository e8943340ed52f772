#pragma once

#include "app_runner.h"

#include <QMap>
#include <QString>

#include <cstdint>
#include <span>

namespace tavrel::testing {

inline constexpr std::int64_t day = 86400000;

// An advice log as the home page saves it, `daysAgo` days old.
struct SavedLog {
    double daysAgo;
    double gm;
    double om;
};

// Writes `logs` and the settings entry with the targets `gm` and `op`, as the settings page
// stores them, to the box folder of the test's home before the app starts; the boxes are closed
// again, so that the app can take their locks. Returns the time the logs' ages count from.
std::int64_t storeLogsAndTargets(std::span<const SavedLog> logs, double gm, double op);

// Presses the home page's dashboard button; whether a frame then shows the dashboard.
bool openDashboard(AppRunner& runner);

// The texts of both summary tiles and the targets line, by item name, once the last tile shows
// `lastExpected` (or the last one read when it never does).
QMap<QString, QString> readSummary(AppRunner& runner, const QString& lastExpected);

}  // namespace tavrel::testing
