// The dashboard page's state without a window. Each test runs in a process of its own (ctest):
// the state reads the boxes of the process's engine entry object, opened in a fresh folder, and
// a test may set the process's time zone before anything reads it.

#include "pages/dashboard/mvp07_dashboard_page_state.h"
#include "app_boxes_test.h"
#include "expect_monotone.h"
#include "pages/dashboard/chart_pens.h"
#include "pages/dashboard/chart_range.h"
#include "pages/dashboard/date_format.h"
#include "pages/dashboard/touched_point.h"

#include "arvex/arvex.h"
#include "named_case.h"
#include "qstring_printer.h"
#include "run_task.h"
#include "state_test_helpers.h"

#include <QDate>
#include <QDateTime>
#include <QPen>
#include <QTime>
#include <QVariantList>
#include <QtCharts/QLineSeries>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tavrel {

using arvex::testing::runTask;

// Milliseconds in a day, the unit in which every log time below is offset from now.
constexpr std::int64_t day = 86400000;
// 2025-01-01 00:00 UTC, in milliseconds.
constexpr std::int64_t now = 1735689600000;

namespace {

using testing::ReportedErrors;

// state_ is made lazily by reload, so a test can set the time zone first. errors_ gathers the type
// errors that the reloads report.
class Mvp07DashboardPageStateTest : public testing::AppBoxesTest {
  protected:
    using Pt = Mvp07DashboardPageState::Pt;

    // Sets the process's time zone; call it before the first state exists.
    static void setTimeZone(const char* zone) {
        // Fails the test if the environment cannot be set; tzset makes the C library read the new
        // TZ.
        ASSERT_EQ(::setenv("TZ", zone, 1), 0);
        ::tzset();
    }

    // A log as the home page saves it, with only the fields the dashboard reads.
    void putLog(const QString& key, std::optional<std::int64_t> ts, double gm, double om) {
        // The margins are stored as doubles and the tone is fixed. Without ts the log has no time
        // key, which the zone tests rely on.
        const arvex::MapRef log = arvex::Map::make({{"tone", "gentle"}, {"gm", gm}, {"om", om}});
        if (ts) {
            log->set("ts", *ts);
        }
        runTask(logs_->put(key, log));
    }
    void putLog(std::int64_t ts, double gm, double om) {
        // The key is the time and the tone, joined as a home-page save writes them.
        putLog(QString::number(ts) + QStringLiteral("_gentle"), ts, gm, om);
    }

    // The state after its chips set the given smoothing and range at `now`, the range chip
    // last; each reloads.
    Mvp07DashboardPageState& reload(int days = 30, bool smooth = true) {
        // Built on first use only; later calls reuse it, so the chips change one and the same
        // state across a test.
        if (!state_) {
            state_ = std::make_unique<Mvp07DashboardPageState>();
            // The clock counts microseconds, hence now × 1000.
            state_->setClock([] { return now * 1000; });
        }
        // setSmoothing reloads by itself, so it is called only when the value changes; selectRange
        // then reloads once more.
        if (state_->smooth() != smooth) {
            state_->setSmoothing(smooth);
        }
        state_->selectRange(days);
        return *state_;
    }

    // The error that the range chip's reload reported, or a null string.
    QString reloadError(int days = 30) {
        reload(days);
        // Taken after the first reload, so only an error from the second selectRange is returned.
        const qsizetype before = errors_.count();
        state_->selectRange(days);
        return errors_.count() > before ? errors_.texts().back() : QString();
    }

    const QList<Pt>& gmPts() const { return state_->gmPts(); }
    const QList<Pt>& omPts() const { return state_->omPts(); }
    // The times of the gm line, which the tests use to check the order and the range of the logs.
    std::vector<std::int64_t> times() const {
        std::vector<std::int64_t> result;
        for (const Pt& point : gmPts()) {
            result.push_back(point.t);
        }
        return result;
    }
    static std::vector<double> values(const QList<Pt>& points) {
        std::vector<double> result;
        for (const Pt& point : points) {
            result.push_back(point.v);
        }
        return result;
    }
    // A summary as the tile shows it: "min", "avg" and "max".
    static std::vector<QString> summary(const QVariantMap& stats) {
        // Percent texts, or "-" when there is no data.
        return {stats.value("min").toString(), stats.value("avg").toString(),
                stats.value("max").toString()};
    }

    // Declared before state_, so it is destroyed after the state when the fixture is torn down.
    ReportedErrors errors_;
    std::unique_ptr<Mvp07DashboardPageState> state_;
};

using Strings = std::vector<QString>;
using Doubles = std::vector<double>;

// Equal up to the last bits of a sum: the expectations are written as decimals.
void expectValues(const Doubles& actual, const Doubles& expected) {
    // The size is asserted first, so the loop never reads past either vector.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t index = 0; index < actual.size(); ++index) {
        EXPECT_NEAR(actual[index], expected[index], 1e-12) << "at " << index;
    }
}

TEST_F(Mvp07DashboardPageStateTest, EmptyBoxGivesNoPointsAndDashesWithTheDefaultTargets) {
    Mvp07DashboardPageState& state = reload();

    EXPECT_TRUE(gmPts().isEmpty());
    EXPECT_TRUE(omPts().isEmpty());
    EXPECT_FALSE(state.hasData());
    EXPECT_EQ(summary(state_->gmSummary()), (Strings{"-", "-", "-"}));
    EXPECT_EQ(state.omSummary(), (QVariantMap{{"min", "-"}, {"avg", "-"}, {"max", "-"}}));
    EXPECT_EQ(state.targetGm(), 0.35);
    EXPECT_EQ(state.targetOm(), 0.10);
    // Without data the axis runs from 0 to 1.
    EXPECT_EQ(state.xStart(), 0);
    EXPECT_EQ(state.xEnd(), 1);
    // The grid step is 1 ms on the 0-to-1 axis.
    EXPECT_EQ(state.gridStep(), 1);
}

TEST_F(Mvp07DashboardPageStateTest, StartsAtThirtyDaysWithSmoothingAndReloadsOnEveryChip) {
    putLog(now - 45 * day, 0.2, 0.1);
    auto state = std::make_unique<Mvp07DashboardPageState>();
    EXPECT_EQ(state->days(), 30);
    EXPECT_TRUE(state->smooth());
    state->setClock([] { return now * 1000; });
    int reloads = 0;
    QObject::connect(state.get(), &Mvp07DashboardPageState::reloaded, [&] { ++reloads; });

    state->selectRange(30);
    EXPECT_FALSE(state->hasData());
    // The log 45 days back is outside 30 days but inside 90.
    state->selectRange(90);
    EXPECT_TRUE(state->hasData());
    putLog(now - 40 * day, 0.3, 0.1);
    putLog(now - 35 * day, 0.1, 0.1);
    state->selectRange(90);  // the selected chip again reads the box again
    // With smoothing the points are 0.2, (0.2 + 0.3) / 2 = 0.25 and (0.2 + 0.3 + 0.1) / 3 = 0.2,
    // so the maximum is 25.0%; without it, the maximum is 30.0%.
    EXPECT_EQ(state->gmSummary().value("max").toString(), QStringLiteral("25.0%"));
    state->setSmoothing(false);
    EXPECT_FALSE(state->smooth());
    EXPECT_EQ(state->gmSummary().value("max").toString(), QStringLiteral("30.0%"));
    // Three range chips and the smoothing switch each reload once: 4.
    EXPECT_EQ(reloads, 4);
    // 14 is no chip's range; the ranges used here are 0, 7, 30 and 90.
    EXPECT_THROW(state->selectRange(14), std::invalid_argument);
}

TEST_F(Mvp07DashboardPageStateTest, SevenDaysDropTheLogAtTheStartAndKeepOneAMillisecondLater) {
    putLog(now - 7 * day, 0.1, 0.01);
    putLog(now - 7 * day + 1, 0.2, 0.02);
    putLog(now, 0.3, 0.03);
    reload(7, false);

    // A log exactly 7 days before now is out, one a millisecond later is in, and so is one at now.
    EXPECT_EQ(times(), (std::vector<std::int64_t>{now - 7 * day + 1, now}));
    EXPECT_EQ(values(gmPts()), (Doubles{0.2, 0.3}));
    EXPECT_EQ(values(omPts()), (Doubles{0.02, 0.03}));
}

TEST_F(Mvp07DashboardPageStateTest, LogsAreOrderedByTheirTimeNotByTheirKeys) {
    // Text keys in box order: "a…", "b…", "c…"; their times run the other way.
    putLog(QStringLiteral("a"), now - 1 * day, 0.3, 0.03);
    putLog(QStringLiteral("b"), now - 2 * day, 0.2, 0.02);
    putLog(QStringLiteral("c"), now - 3 * day, 0.1, 0.01);
    runTask(logs_->put(5, arvex::Map::make({{"ts", now - 4 * day}, {"gm", 0.05}, {"om", 0.0}})));
    reload(30, false);

    // Sorted by ts, oldest first: the log under integer key 5 is the oldest and comes first.
    EXPECT_EQ(times(), (std::vector<std::int64_t>{now - 4 * day, now - 3 * day, now - 2 * day,
                                                  now - 1 * day}));
    EXPECT_EQ(values(gmPts()), (Doubles{0.05, 0.1, 0.2, 0.3}));
}

TEST_F(Mvp07DashboardPageStateTest, SmoothingAveragesTheLastThreeAndTheSummaryFollowsIt) {
    putLog(now - 3 * day, 0.30, 0.05);
    putLog(now - 2 * day, 0.36, -0.05);
    putLog(now - 1 * day, 0.45, 0.0);

    struct Case {
        bool smooth;
        Doubles gm;
        Strings gmSummary;
        Strings omSummary;
    };
    // Smoothed gm: 0.30, (0.30 + 0.36) / 2 = 0.33 and (0.30 + 0.36 + 0.45) / 3 = 0.37, with an
    // average of 33.3%. Smoothed om: 0.05, 0.0 and 0.0, with an average of 0.05 / 3 ≈ 1.7%. Raw,
    // the gm average is 37.0%.
    const Case cases[] = {
        {false, {0.30, 0.36, 0.45}, {"30.0%", "37.0%", "45.0%"}, {"-5.0%", "0.0%", "5.0%"}},
        {true, {0.30, 0.33, 0.37}, {"30.0%", "33.3%", "37.0%"}, {"0.0%", "1.7%", "5.0%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smooth ? "smoothing on" : "smoothing off");
        reload(30, c.smooth);
        expectValues(values(gmPts()), c.gm);
        EXPECT_EQ(times(), (std::vector<std::int64_t>{now - 3 * day, now - 2 * day, now - day}));
        EXPECT_EQ(summary(state_->gmSummary()), c.gmSummary);
        EXPECT_EQ(summary(state_->omSummary()), c.omSummary);
    }
}

TEST_F(Mvp07DashboardPageStateTest, MovingAverageKeepsOneOrTwoLogsAndTheTimes) {
    const Doubles margins = {0.30, 0.36, 0.42, 0.24};
    for (std::size_t count = 1; count <= 2; ++count) {
        // count 1 puts a log 4 days back, and count 2 adds one 3 days back.
        putLog(now - static_cast<std::int64_t>(5 - count) * day, margins[count - 1], 0.1);
        reload(30, true);
        // With one or two logs the values stay as stored.
        EXPECT_EQ(values(gmPts()), Doubles(margins.begin(), margins.begin() + count)) << count;
    }
    putLog(now - 2 * day, margins[2], 0.1);
    putLog(now - day, margins[3], 0.1);
    reload(30, true);
    // With four logs: 0.30, (0.30 + 0.36) / 2 = 0.33, (0.30 + 0.36 + 0.42) / 3 = 0.36 and (0.36 +
    // 0.42 + 0.24) / 3 = 0.34.
    expectValues(values(gmPts()), {0.30, 0.33, 0.36, 0.34});
    EXPECT_EQ(times(),
              (std::vector<std::int64_t>{now - 4 * day, now - 3 * day, now - 2 * day, now - day}));
}

TEST_F(Mvp07DashboardPageStateTest, MissingMarginsCountAsZeroAndNullLogsAsEmptyMaps) {
    runTask(logs_->put("gm only", arvex::Map::make({{"ts", now - day}, {"gm", 0.4}})));
    runTask(logs_->put("om only", arvex::Map::make({{"ts", now - 2 * day}, {"om", 1}})));
    runTask(logs_->put("null", nullptr));
    reload(30, false);

    // The null log reads as an empty map, so it has no ts, counts as made at the epoch and falls
    // outside the 30 days. The integer om 1 reads as 1.0.
    EXPECT_EQ(times(), (std::vector<std::int64_t>{now - 2 * day, now - day}));
    EXPECT_EQ(values(gmPts()), (Doubles{0, 0.4}));
    EXPECT_EQ(values(omPts()), (Doubles{1.0, 0}));
}

// A log without "ts" counts as made at the epoch; "All" starts at local midnight of 1 January
// 1970, so it passes only east of UTC. Each zone runs in its own process.
struct ZoneCase : arvex::testing::NamedCase {
    const char* zone;
    bool passes;
};

class DashboardTimeZoneTest : public Mvp07DashboardPageStateTest,
                              public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(DashboardTimeZoneTest, LogWithoutTimeUnderAllPassesOnlyEastOfUtc) {
    setTimeZone(GetParam().zone);
    putLog(QStringLiteral("untimed"), std::nullopt, 0.2, 0.02);
    putLog(now - 400 * day, 0.3, 0.03);
    // Range 0 selects "All". There the untimed log sits at time 0, which is 01/01 in Tokyo.
    reload(0, false);

    if (GetParam().passes) {
        EXPECT_EQ(times(), (std::vector<std::int64_t>{0, now - 400 * day}));
        EXPECT_EQ(values(gmPts()), (Doubles{0.2, 0.3}));
        EXPECT_EQ(state_->date(0), QStringLiteral("01/01"));
    } else {
        EXPECT_EQ(times(), (std::vector<std::int64_t>{now - 400 * day}));
    }
    // Every bounded range drops both logs: one is 400 days old, and the other sits at the epoch.
    for (const int days : {7, 30, 90}) {
        reload(days, false);
        EXPECT_TRUE(gmPts().isEmpty()) << days;
    }
}

// Each case gives a test name, then an IANA zone name.
INSTANTIATE_TEST_SUITE_P(Zones, DashboardTimeZoneTest,
                         ::testing::Values(ZoneCase{"Tokyo", "Asia/Tokyo", true},
                                           ZoneCase{"Utc", "UTC", false},
                                           ZoneCase{"NewYork", "America/New_York", false}),
                         arvex::testing::caseName);

TEST_F(Mvp07DashboardPageStateTest, DatesAreLocal) {
    setTimeZone("Asia/Tokyo");
    reload();
    // 2025-03-06 20:00 UTC is already 7 March in Tokyo.
    const QDateTime evening(QDate(2025, 3, 6), QTime(20, 0), Qt::UTC);
    EXPECT_EQ(state_->date(static_cast<double>(evening.toMSecsSinceEpoch())),
              QStringLiteral("03/07"));
    // The tooltip shows the local date and the value as a percent, on two lines.
    EXPECT_EQ(state_->tooltipText(QPointF(static_cast<double>(evening.toMSecsSinceEpoch()), 0.35)),
              QStringLiteral("03/07\n35.0%"));
}

// What box "prefs" holds, and the targets that come of it.
struct TargetsCase {
    const char* name;
    arvex::Value settings;  // the entry "app"; null for none
    arvex::Value topLevel;  // the top-level "scoreTargets"; null for none
    double gm;
    double om;
};

TEST_F(Mvp07DashboardPageStateTest, TargetsComeFromTheSettingsEntryElseTheTopLevelElseDefaults) {
    const auto targets = [](std::initializer_list<arvex::Map::Entry> entries) {
        return arvex::Value(arvex::Map::make(entries));
    };
    // An entry shaped like the home page's, with a null PIN and isAdmin false around the given
    // targets.
    const auto settings = [](arvex::Value scoreTargets) {
        return arvex::Value(arvex::Map::make(
            {{"pin", nullptr}, {"isAdmin", false}, {"scoreTargets", scoreTargets}}));
    };
    // The settings entry wins whenever it holds a scoreTargets map. A null one, or none, falls
    // through to the top level. A target missing or null in the chosen map takes its default: op
    // 0.10, gm 0.35. An "om" key is not read, and the integer 1 reads as 1.0.
    const TargetsCase cases[] = {
        {"nothing stored", nullptr, nullptr, 0.35, 0.10},
        {"the home page's defaults", settings(targets({{"op", 0.1}, {"gm", 0.35}, {"fx", 0}})),
         nullptr, 0.35, 0.10},
        {"saved by the settings page", settings(targets({{"gm", 0.4}, {"op", 0.12}})), nullptr, 0.4,
         0.12},
        {"the settings entry before the top level", settings(targets({{"gm", 0.4}, {"op", 0.12}})),
         targets({{"gm", 0.5}, {"op", 0.2}}), 0.4, 0.12},
        {"a settings entry without targets", arvex::Value(arvex::Map::make({{"pin", nullptr}})),
         targets({{"gm", 0.5}, {"op", 0.2}}), 0.5, 0.2},
        {"null targets in the settings entry", settings(nullptr), targets({{"gm", 0.5}}), 0.5,
         0.10},
        {"top level", nullptr, targets({{"gm", 0.4}, {"op", 0.12}}), 0.4, 0.12},
        {"top level without op", nullptr, targets({{"gm", 0.4}}), 0.4, 0.10},
        {"an integer target", nullptr, targets({{"gm", 1}, {"op", nullptr}}), 1.0, 0.10},
        {"om is no target", settings(targets({{"om", 0.3}})), nullptr, 0.35, 0.10},
    };
    for (const TargetsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both keys are put on every pass, so no case sees the previous case's values.
        runTask(prefs_->put("app", c.settings));
        runTask(prefs_->put("scoreTargets", c.topLevel));
        Mvp07DashboardPageState& state = reload();
        EXPECT_EQ(state.targetGm(), c.gm);
        EXPECT_EQ(state.targetOm(), c.om);
    }
}

TEST_F(Mvp07DashboardPageStateTest, StoredValuesOfAnotherShapeStopTheReloadWithATypeError) {
    struct Case {
        const char* name;
        arvex::Value log;
        arvex::Value topLevel;
        const char* error;
    };
    // Builds a log with a recent ts plus one given field, so the error comes from that field.
    const auto timed = [](arvex::Map::Entry entry) {
        const arvex::MapRef log = arvex::Map::make({{"ts", now - day}});
        log->set(entry.first, entry.second);
        return arvex::Value(log);
    };
    // Each error text ends with the stored value that failed.
    const Case cases[] = {
        {"a log that is text", "log", nullptr, "An advice log is neither a map nor null."},
        {"a key that is no text", timed({7, 0.1}), nullptr,
         "An advice log has a key that is not text."},
        {"a time that is text", arvex::Map::make({{"ts", "yesterday"}}), nullptr,
         "An advice log's \"ts\" is not an integer: yesterday"},
        {"a time that is a double", arvex::Map::make({{"ts", 1.5}}), nullptr,
         "An advice log's \"ts\" is not an integer: 1.5"},
        {"a margin that is text", timed({"gm", "high"}), nullptr,
         "An advice log's \"gm\" is not a number: high"},
        {"a margin that is a flag", timed({"om", true}), nullptr,
         "An advice log's \"om\" is not a number: true"},
        {"targets that are text", nullptr, "high", "The score targets are not a map: high"},
        {"a target that is text", nullptr, arvex::Map::make({{"gm", "high"}}),
         "The gross-margin target is not a number: high"},
        {"a target that is a flag", nullptr, arvex::Map::make({{"op", false}}),
         "The operating-margin target is not a number: false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key "log" and the top-level targets are overwritten on each pass, so each case holds
        // one bad value only.
        runTask(logs_->put("log", c.log));
        runTask(prefs_->put("scoreTargets", c.topLevel));
        EXPECT_EQ(reloadError(), QString::fromUtf8(c.error));
    }
}

TEST_F(Mvp07DashboardPageStateTest, TargetsInTheSettingsEntryOfAnotherShapeAreATypeError) {
    // A settings entry's scoreTargets that is not a map fails the reload; it does not fall through
    // to the top level.
    runTask(prefs_->put("app", arvex::Map::make({{"scoreTargets", 0.4}})));
    EXPECT_EQ(reloadError(), QStringLiteral("The score targets are not a map: 0.4"));
}

TEST_F(Mvp07DashboardPageStateTest, WhatTheReloadAssignedBeforeATypeErrorStays) {
    reload();
    runTask(prefs_->put("scoreTargets", arvex::Map::make({{"gm", 0.5}, {"op", 0.2}})));
    putLog(now - 2 * day, 0.3, 0.03);
    runTask(logs_->put("z", arvex::Map::make({{"ts", now - day}, {"gm", "high"}})));

    const qsizetype before = errors_.count();
    // After the failing reload the targets are the new 0.5 and 0.2, and the gm line holds the good
    // log's 0.3, though the first reload had seen neither.
    reload(30, false);
    EXPECT_GT(errors_.count(), before);
    EXPECT_EQ(state_->targetGm(), 0.5);
    EXPECT_EQ(state_->targetOm(), 0.2);
    EXPECT_EQ(values(gmPts()), (Doubles{0.3}));
}

TEST_F(Mvp07DashboardPageStateTest, OneLogWidensTheAxisByADayOnEitherSide) {
    putLog(now - day, 0.3, 0.1);
    Mvp07DashboardPageState& state = reload();

    EXPECT_EQ(state.xStart(), static_cast<double>(now - 2 * day));
    EXPECT_EQ(state.xEnd(), static_cast<double>(now));
    // The widened span is 2 days, so the step is 2 × 86400000 / 6 = 28800000 ms, and 7 ticks cover
    // it.
    EXPECT_EQ(state.gridStep(), 28800000);
    EXPECT_EQ(state.xTickCount(), 7);
}

TEST(ChartRangeTest, WidensOnlyBelowOneMillisecondAndStepsBySixthsOfAtLeastOne) {
    struct Case {
        const char* name;
        double first;
        double last;
        ChartRange expected;
    };
    const double t = static_cast<double>(now);
    // In these cases the step is the span / 6 but at least 1 ms, and the tick count is span / step
    // + 1. For example, 5 ms gives a step of 1 and 6 ticks, and six days give a step of one day
    // and 7 ticks. Only an empty span is widened, by a day on each side.
    const Case cases[] = {
        {"no data", 0, 1, {0, 1, 1, 1, 2}},
        {"one log", t, t, {t - day, t + day, 2 * day, 28800000, 7}},
        {"one millisecond", t, t + 1, {t, t + 1, 1, 1, 2}},
        {"five milliseconds", t, t + 5, {t, t + 5, 5, 1, 6}},
        {"six days", t, t + 6 * day, {t, t + 6 * day, 6 * day, 86400000, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChartRange range = chartRange(c.first, c.last);
        EXPECT_EQ(range.xStart, c.expected.xStart);
        EXPECT_EQ(range.xEnd, c.expected.xEnd);
        EXPECT_EQ(range.span, c.expected.span);
        EXPECT_EQ(range.gridStep, c.expected.gridStep);
        EXPECT_EQ(range.tickCount, c.expected.tickCount);
    }
}

// Fixed-point text of the exact fraction × 100, halfway away from zero, as on the home page:
// 0.0625 × 100 is exactly 6.25 and 0.1225 × 100 exactly 12.25.
TEST_F(Mvp07DashboardPageStateTest, FormatsFractionsAsPercentWithOneDecimal) {
    const Mvp07DashboardPageState& state = reload();
    // 12.3456 gives 1234.56, shown as 1234.6%. -0.0004 gives -0.04, which rounds to zero but keeps
    // its minus sign.
    const std::pair<double, const char*> cases[] = {
        {0.35, "35.0%"},   {0.1234, "12.3%"},  {-0.05, "-5.0%"}, {12.3456, "1234.6%"},
        {0, "0.0%"},       {0.6, "60.0%"},     {0.75, "75.0%"},  {0.0625, "6.3%"},
        {0.1225, "12.3%"}, {-0.0625, "-6.3%"}, {0.3, "30.0%"},   {-0.0004, "-0.0%"},
    };
    for (const auto& [fraction, text] : cases) {
        EXPECT_EQ(state.pct(fraction), QString::fromUtf8(text)) << fraction;
    }
}

TEST_F(Mvp07DashboardPageStateTest, SummaryTargetsAndTooltipRoundHalfwayPercentagesUp) {
    putLog(now - 3 * day, 0.0625, -0.0625);
    putLog(now - 2 * day, 0.1225, 0.0625);
    putLog(now - day, -0.0625, 0.1225);
    runTask(prefs_->put("scoreTargets", arvex::Map::make({{"gm", 0.1225}, {"op", 0.0625}})));
    Mvp07DashboardPageState& state = reload(30, false);

    // (0.0625 + 0.1225 - 0.0625) / 3 is 0.0408…
    EXPECT_EQ(summary(state_->gmSummary()), (Strings{"-6.3%", "4.1%", "12.3%"}));
    // The om values are the same three numbers in another order, so the summary is the same.
    EXPECT_EQ(summary(state_->omSummary()), (Strings{"-6.3%", "4.1%", "12.3%"}));
    EXPECT_EQ(state.pct(state.targetGm()), QStringLiteral("12.3%"));
    EXPECT_EQ(state.pct(state.targetOm()), QStringLiteral("6.3%"));
    // The date is formatted in the local zone, as the state does, so the expectation holds in any
    // zone.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(now - 3 * day);
    EXPECT_EQ(state.tooltipText(QPointF(static_cast<double>(now - 3 * day), 0.0625)),
              at.toString(QStringLiteral("MM/dd")) + QStringLiteral("\n6.3%"));
}

TEST(DateFormatTest, FormatsTheLocalMonthAndDay) {
    const DateFormat format;
    const std::pair<QDate, const char*> cases[] = {
        {QDate(2025, 3, 7), "03/07"},
        {QDate(2024, 12, 31), "12/31"},
        {QDate(1970, 1, 1), "01/01"},
    };
    for (const auto& [date, text] : cases) {
        // Noon local time keeps each date the same in any zone.
        const QDateTime noon(date, QTime(12, 0));
        EXPECT_EQ(format.format(noon.toMSecsSinceEpoch()), QString::fromUtf8(text));
    }
}

TEST_F(Mvp07DashboardPageStateTest, ChartLinesAreTheSeriesAsCurvesAndTheTargetsAcrossTheRange) {
    putLog(now - 2 * day, 0.30, 0.10);
    putLog(now - day, 0.36, 0.14);
    runTask(prefs_->put("scoreTargets", arvex::Map::make({{"gm", 0.4}, {"op", 0.12}})));
    // The argument is the plot's width in pixel columns. The four lines are gm, om, and the gm and
    // om targets.
    const std::array<QList<QPointF>, 4> lines = reload(30, false).chartLines(400);

    const double first = static_cast<double>(now - 2 * day);
    const double last = static_cast<double>(now - day);
    // The margins as curves from their first to their last point.
    const QList<QPointF>& gm = lines[0];
    const QList<QPointF>& om = lines[1];
    ASSERT_GT(gm.size(), 2);
    EXPECT_EQ(gm.front(), QPointF(first, 0.30));
    EXPECT_EQ(gm.back(), QPointF(last, 0.36));
    ASSERT_GT(om.size(), 2);
    EXPECT_EQ(om.front(), QPointF(first, 0.10));
    EXPECT_EQ(om.back(), QPointF(last, 0.14));
    // The target lines run flat from the first log to the last, with nothing in between.
    EXPECT_EQ(lines[2], (QList<QPointF>{{first, 0.4}, {last, 0.4}}));
    EXPECT_EQ(lines[3], (QList<QPointF>{{first, 0.12}, {last, 0.12}}));
}

// A plot of two pixel columns draws of each margin the first, lowest, highest and last log of
// each half of the range; a touch still finds every log, and the summary counts every log.
TEST_F(Mvp07DashboardPageStateTest, ChartDrawsTheExtremesOfEachPixelColumnAndTouchesFindEveryLog) {
    constexpr double gms[] = {0.30, 0.32, 0.10, 0.50, 0.40, 0.35, 0.60, 0.20, 0.25, 0.33};
    for (int at = 0; at < 10; ++at) {
        putLog(now - (10 - at) * day, gms[at], 0.1);
    }
    Mvp07DashboardPageState& state = reload(30, false);
    // First half: logs 0 (first, 0.30), 2 (lowest, 0.10), 3 (highest, 0.50) and 4 (last). Second
    // half: 5 (first), 6 (highest, 0.60), 7 (lowest, 0.20) and 9 (last). Logs 1 and 8 are not
    // drawn.
    const std::array<QList<QPointF>, 4> lines = state.chartLines(2);

    const auto point = [&gms](int at) {
        return QPointF(static_cast<double>(now - (10 - at) * day), gms[at]);
    };
    // The range's nine days split at its middle, which the sixth log starts.
    testing::expectMonotoneThrough(QList<QPointF>{point(0), point(2), point(3), point(4), point(5),
                                                  point(6), point(7), point(9)},
                                   lines[0]);
    const auto flat = [&](int at) { return QPointF(point(at).x(), 0.1); };
    // Every om value is 0.1, so only the first and last log of each half remain: logs 0, 4, 5 and
    // 9.
    testing::expectMonotoneThrough(QList<QPointF>{flat(0), flat(4), flat(5), flat(9)}, lines[1]);
    for (const int dropped : {1, 8}) {
        // The undrawn logs 1 and 8 are still found within a quarter of a day.
        const QVariantList touched = state.touchedPoints(point(dropped).x(), day / 4);
        ASSERT_FALSE(touched.isEmpty()) << dropped;
        EXPECT_EQ(touched.front().toPointF(), point(dropped));
    }
    // The summary's 10.0% and 60.0% come from all ten logs.
    EXPECT_EQ(state.gmSummary().value("min"), QStringLiteral("10.0%"));
    EXPECT_EQ(state.gmSummary().value("max"), QStringLiteral("60.0%"));
    // A plot of zero columns is rejected.
    EXPECT_THROW(state.chartLines(0), std::invalid_argument);
}

// One point for each line with a data point within the distance, in the lines' order: the
// margins have one at every log, the target lines only at the two ends.
TEST_F(Mvp07DashboardPageStateTest, TouchedPointsAreOnePerLineWithADataPointNearTheTouch) {
    putLog(now - 2 * day, 0.30, 0.10);
    putLog(now - day, 0.36, 0.14);
    putLog(now, 0.42, 0.18);
    const Mvp07DashboardPageState& state = reload(30, false);
    const double first = static_cast<double>(now - 2 * day);
    const double middle = static_cast<double>(now - day);
    const double hour = day / 24;

    // An hour past the middle log, the two margins give their points there. The target lines have
    // points only at the ends, so they give none.
    EXPECT_EQ(state.touchedPoints(middle + hour, 2 * hour),
              (QVariantList{QPointF(middle, 0.36), QPointF(middle, 0.14)}));
    // An hour before the first log, all four lines answer, with the default targets 0.35 and 0.10.
    EXPECT_EQ(state.touchedPoints(first - hour, 2 * hour),
              (QVariantList{QPointF(first, 0.30), QPointF(first, 0.10), QPointF(first, 0.35),
                            QPointF(first, 0.10)}));
    // Three hours away is beyond the two-hour distance.
    EXPECT_EQ(state.touchedPoints(middle + 3 * hour, 2 * hour), QVariantList());
}

TEST(TouchedPointTest, IsTheDataPointNearestInXWithinTheDistance) {
    const QList<QPointF> line = {QPointF(0, 0.1), QPointF(10, 0.2), QPointF(20, 0.3)};
    // At 5, the points at 0 and 10 are both 5 away, and the earlier one wins. At -7 and 27 the
    // nearest point is 7 away, more than 6.
    const std::pair<double, std::optional<QPointF>> cases[] = {
        {-5, QPointF(0, 0.1)},  {4, QPointF(0, 0.1)},   {5, QPointF(0, 0.1)},
        {6, QPointF(10, 0.2)},  {10, QPointF(10, 0.2)}, {19, QPointF(20, 0.3)},
        {26, QPointF(20, 0.3)}, {-7, std::nullopt},     {27, std::nullopt},
    };
    for (const auto& [x, expected] : cases) {
        EXPECT_EQ(touchedPoint(line, x, 6), expected) << x;
    }
    // An empty line has no point to find.
    EXPECT_EQ(touchedPoint({}, 3, 6), std::nullopt);
}

TEST(ChartPensTest, DashedPenTakesTheColourAndCountsDashesInPixels) {
    QLineSeries line;
    // QPen keeps its dash pattern in units of the pen width, so 6 and 4 pixels at width 1.2 are
    // stored as 5 and about 3.33; multiplying by 1.2 gives the pixels back.
    setLinePen(line, 1.2, {6, 4}, QColor(Qt::red));

    EXPECT_EQ(line.pen().color(), QColor(Qt::red));
    EXPECT_DOUBLE_EQ(line.pen().widthF(), 1.2);
    ASSERT_EQ(line.pen().dashPattern().size(), 2);
    EXPECT_DOUBLE_EQ(line.pen().dashPattern()[0] * 1.2, 6);
    EXPECT_DOUBLE_EQ(line.pen().dashPattern()[1] * 1.2, 4);
}

}  // namespace
}  // namespace tavrel
