/*
 * Prepares and reads a dashboard scenario. storeLogsAndTargets writes advice logs and score
 * targets into the boxes and closes them, which has to happen before the app starts. openDashboard
 * then moves the running app to the dashboard through its runner, and readSummary reads back the
 * tile texts.
 */
#include "dashboard_steps.h"

#include "box_folder.h"

#include "arvex/arvex.h"
#include "run_task.h"

#include <QDateTime>

namespace tavrel::testing {

std::int64_t storeLogsAndTargets(std::span<const SavedLog> logs, double gm, double op) {
    openBoxFolder();
    const auto logBox =
        arvex::testing::runTask(arvex::Arvex().openBox(QStringLiteral("adviceLogs")));
    const auto prefs = arvex::testing::runTask(arvex::Arvex().openBox(QStringLiteral("prefs")));
    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    for (const SavedLog& log : logs) {
        // Every age counts back from the same now: daysAgo 1.5 gives now minus 129600000 ms, and
        // the cast drops any fraction of a millisecond.
        const std::int64_t ts = now - static_cast<std::int64_t>(log.daysAgo * day);
        // The key is the timestamp followed by "_gentle", so two logs with equal daysAgo get the
        // same key.
        arvex::testing::runTask(logBox->put(
            QString::number(ts) + QStringLiteral("_gentle"),
            arvex::Map::make({{"ts", ts}, {"tone", "gentle"}, {"gm", log.gm}, {"om", log.om}})));
    }
    const arvex::MapRef targets = arvex::Map::make({{"gm", gm}, {"op", op}});
    // The settings live under the key "app" of the prefs box, holding no PIN, a non-admin flag,
    // the targets, and now as the update time.
    arvex::testing::runTask(prefs->put("app", arvex::Map::make({{"pin", nullptr},
                                                                {"isAdmin", false},
                                                                {"scoreTargets", targets},
                                                                {"updatedAt", now}})));
    arvex::testing::runTask(logBox->close());
    arvex::testing::runTask(prefs->close());
    return now;
}

bool openDashboard(AppRunner& runner) {
    runner.send(QStringLiteral("click dashboardButton"));
    return runner.waitForItem(QStringLiteral("mvp07DashboardPage")) != -1;
}

QMap<QString, QString> readSummary(AppRunner& runner, const QString& lastExpected) {
    QMap<QString, QString> shown;
    // The last tile value changes last; once it shows, the others have been rebuilt too.
    shown["omTileMax"] = runner.textOf("omTileMax", lastExpected);
    for (const char* name :
         {"gmTileMin", "gmTileAvg", "gmTileMax", "omTileMin", "omTileAvg", "targetsText"}) {
        // Without an expected text, each of these is a single ask, taken only after omTileMax has
        // settled.
        shown[QString::fromUtf8(name)] = runner.textOf(QString::fromUtf8(name));
    }
    return shown;
}

}  // namespace tavrel::testing
