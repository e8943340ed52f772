/*
 * Holds the dashboard's margin trend. A reload reads every advice log in "adviceLogs" and keeps
 * those later than the start of the range. It sorts them by time stamp and turns their "gm" and
 * "om" into two point lists, which can be smoothed by a three-point trailing average. The targets
 * come from the "prefs" box, either inside the "app" entry or at the top level, and default to
 * 0.35 and 0.10. A change of range or smoothing reloads and emits reloaded. The chart then pulls
 * four lines from _lines: the two margins, drawn as monotone curves, and two flat target segments
 * across the span of the data.
 */
#include "app/dashboard/mvp07_dashboard_page_state.h"

#include "app/dashboard/monotone_curve.h"
#include "app/dashboard/touched_point.h"
#include "app/dashboard/type_error.h"
#include "app/shell/run_reported.h"
#include "app/shell/system_clock.h"
#include "rules/amount_text.h"

#include "arvex/arvex.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavrel {
namespace {

// 86,400 s × 1,000,000. A 7-day range reaches 604,800,000,000 µs back from the clock.
constexpr std::int64_t microsecondsPerDay = 86400000000;
// Samples of a drawn margin line across the whole chart: a few pixels apart at the window's
// width.
constexpr int curveSteps = 240;

// An absent key (null pointer) and a stored null both count as missing, so numberOr falls back in
// either case.
bool isMissing(const arvex::Value* value) {
    return value == nullptr || value->isNull();
}

// A stored number as a double, integers included.
double numberOf(const arvex::Value& value, const char* what) {
    if (value.holds<double>()) {
        return value.asDouble();
    }
    if (value.holds<std::int64_t>()) {
        return static_cast<double>(value.asInt());
    }
    // Text, maps and other kinds are data errors, not zero. `what` names the field in the message.
    throw TypeError(std::string(what) + " is not a number: " + value.toString().toStdString());
}

double numberOr(const arvex::Value* value, double fallback, const char* what) {
    return isMissing(value) ? fallback : numberOf(*value, what);
}

// The fields of one advice log that the dashboard reads; the margins still point into the
// box's index, which nothing changes during a reload.
struct LogFields {
    // A log with no usable "ts" keeps 0. That passes only when the start is negative, which
    // happens under "All" east of UTC.
    std::int64_t ts = 0;
    const arvex::Value* gm = nullptr;
    const arvex::Value* om = nullptr;
};

// Whether `name` is `key`. The length, which the text holds inline, turns most keys away
// without a look at their letters: the reload walks every key of every log.
bool isKey(const QString& name, QStringView key) {
    return name.size() == key.size() && QStringView(name) == key;
}

// Reads "ts", "gm" and "om" of a stored log (null counts as an empty map) while checking that
// every key is text.
LogFields fieldsOf(const arvex::Value& log) {
    // A null log yields these defaults: ts 0 and no margins.
    LogFields fields;
    if (log.isNull()) {
        return fields;
    }
    if (!log.holds<arvex::MapRef>()) {
        throw TypeError("An advice log is neither a map nor null: " + log.toString().toStdString());
    }
    const arvex::Value* ts = nullptr;
    for (const auto& [key, value] : *log.asMap()) {
        if (!key.holds<QString>()) {
            throw TypeError("An advice log has a key that is not text: " +
                            key.toString().toStdString());
        }
        const QString& name = key.asString();
        if (isKey(name, u"ts")) {
            ts = &value;
        } else if (isKey(name, u"gm")) {
            fields.gm = &value;
        } else if (isKey(name, u"om")) {
            fields.om = &value;
        }
    }
    // A missing or null "ts" leaves 0. Only an integer is accepted, so a time stamp stored as a
    // double throws.
    if (!isMissing(ts)) {
        if (!ts->holds<std::int64_t>()) {
            throw TypeError("An advice log's \"ts\" is not an integer: " +
                            ts->toString().toStdString());
        }
        fields.ts = ts->asInt();
    }
    return fields;
}

}  // namespace

Mvp07DashboardPageState::Mvp07DashboardPageState(QObject* parent)
    : QObject(parent), clock_(systemMicroseconds) {
    // The data is loaded once at construction, through runReported, as every reload in this class
    // is.
    runReported([this] { _reload(); });
}

void Mvp07DashboardPageState::selectRange(int days) {
    // Only the chips 7, 30, 90 and 0 ("All") are accepted. Any other value throws before the state
    // changes.
    if (days != 7 && days != 30 && days != 90 && days != 0) {
        throw std::invalid_argument("No range chip has " + std::to_string(days) + " days");
    }
    days_ = days;
    runReported([this] { _reload(); });
}

void Mvp07DashboardPageState::setSmoothing(bool selected) {
    smooth_ = selected;
    runReported([this] { _reload(); });
}

QString Mvp07DashboardPageState::date(double x) const {
    // Chart x values are millisecond time stamps held as doubles. Truncation toward zero drops the
    // fraction that a hover position carries.
    return dateFmt_.format(static_cast<std::int64_t>(std::trunc(x)));
}

QString Mvp07DashboardPageState::pct(double fraction) const {
    return tavrel::pct(fraction);
}

QString Mvp07DashboardPageState::tooltipText(QPointF point) const {
    return date(point.x()) + QLatin1Char('\n') + pct(point.y());
}

// touchedPoint may yield one point for each of the four lines, the target lines included.
QVariantList Mvp07DashboardPageState::touchedPoints(double x, double distance) const {
    QVariantList touched;
    for (const QList<QPointF>& line : _lines()) {
        if (const std::optional<QPointF> point = touchedPoint(line, x, distance)) {
            touched.append(*point);
        }
    }
    return touched;
}

void Mvp07DashboardPageState::fillChart(QXYSeries* gm, QXYSeries* om, QXYSeries* targetGm,
                                        QXYSeries* targetOm) const {
    // All four series are checked before any is replaced, so a missing one leaves the chart
    // unchanged.
    if (gm == nullptr || om == nullptr || targetGm == nullptr || targetOm == nullptr) {
        throw std::invalid_argument("The trend chart needs four lines.");
    }
    const std::array<QList<QPointF>, 4> lines = _lines();
    // Margin lines are resampled into 240-step monotone curves. Target lines are already straight
    // two-point segments, so they go in as they are.
    gm->replace(monotoneCurve(lines[0], curveSteps));
    om->replace(monotoneCurve(lines[1], curveSteps));
    targetGm->replace(lines[2]);
    targetOm->replace(lines[3]);
}

void Mvp07DashboardPageState::_reload() {
    const std::shared_ptr<arvex::Box> logs = arvex::Arvex().box(QStringLiteral("adviceLogs"));

    // Logs pass when they are strictly later than the start of the range. "All" starts at local
    // midnight of 1 January 1970, which lies before the epoch east of UTC.
    const std::int64_t startMicroseconds =
        days_ > 0 ? clock_() - days_ * microsecondsPerDay
                  : QDateTime(QDate(1970, 1, 1), QTime(0, 0)).toMSecsSinceEpoch() * 1000;
    // A whole millisecond is later than the start exactly when it is later than the start's
    // millisecond, rounded down.
    const std::int64_t startMilliseconds = millisecondsOf(startMicroseconds);

    // Example: with a 7-day range and the clock at 1,000,000,000,000,000 µs, the start is
    // 999,395,200,000,000 µs, which is 999,395,200,000 ms. A log at 999,395,200,000 is dropped and
    // one at 999,395,200,001 passes.
    std::vector<LogFields> passed;
    // The total log count is an upper bound on the logs that pass.
    passed.reserve(logs->length());
    for (const arvex::Value& log : logs->values()) {
        const LogFields fields = fieldsOf(log);
        if (fields.ts > startMilliseconds) {
            passed.push_back(fields);
        }
    }
    // std::sort is not stable, so logs with equal time stamps may come out in any order.
    std::sort(passed.begin(), passed.end(),
              [](const LogFields& a, const LogFields& b) { return a.ts < b.ts; });

    // Targets are read on every reload, so a change stored in "prefs" shows after the next range
    // or smoothing change.
    _readTargets();

    gmPts_ = QList<Pt>();
    omPts_ = QList<Pt>();
    gmPts_.reserve(static_cast<qsizetype>(passed.size()));
    omPts_.reserve(static_cast<qsizetype>(passed.size()));
    // Each passing log adds one point to both lists at the same time stamp, so gmPts_ and omPts_
    // stay the same length. A missing margin plots as 0.
    for (const LogFields& log : passed) {
        gmPts_.append(Pt{log.ts, numberOr(log.gm, 0, "An advice log's \"gm\"")});
        omPts_.append(Pt{log.ts, numberOr(log.om, 0, "An advice log's \"om\"")});
    }
    if (smooth_) {
        gmPts_ = _ma(gmPts_);
        omPts_ = _ma(omPts_);
    }
    emit reloaded();
}

void Mvp07DashboardPageState::_readTargets() {
    const std::shared_ptr<arvex::Box> prefs = arvex::Arvex().box(QStringLiteral("prefs"));
    // The targets that the settings page stores in the settings entry, else a top-level map of
    // targets.
    arvex::Value targets;
    const arvex::Value settings = prefs->get("app");
    if (settings.holds<arvex::MapRef>()) {
        // A "scoreTargets" that holds null falls through to the top-level lookup, just like an
        // absent one.
        if (const arvex::Value* stored = settings.asMap()->find("scoreTargets")) {
            targets = *stored;
        }
    }
    if (targets.isNull()) {
        targets = prefs->get("scoreTargets");
    }
    // With no targets anywhere, the defaults are the same ones that numberOr uses for single
    // missing fields below.
    if (targets.isNull()) {
        targetGm_ = 0.35;
        targetOm_ = 0.10;
        return;
    }
    if (!targets.holds<arvex::MapRef>()) {
        throw TypeError("The score targets are not a map: " + targets.toString().toStdString());
    }
    const arvex::Map& map = *targets.asMap();
    targetGm_ = numberOr(map.find("gm"), 0.35, "The gross-margin target");
    // The operating-margin target is stored under "op", the key that settingsEntryAfterSave and
    // the settings page write.
    targetOm_ = numberOr(map.find("op"), 0.10, "The operating-margin target");
}

QList<Mvp07DashboardPageState::Pt> Mvp07DashboardPageState::_ma(const QList<Pt>& points) {
    // Fewer than three points come back unchanged. From three on, each point is the mean of itself
    // and up to two points before it. For example, 0.1, 0.2, 0.3, 0.6 become 0.1, 0.15, 0.2 and
    // 0.3667.
    if (points.size() < 3) {
        return points;
    }
    QList<Pt> averaged;
    averaged.reserve(points.size());
    for (qsizetype index = 0; index < points.size(); ++index) {
        const qsizetype first = std::max<qsizetype>(0, index - 2);
        double sum = 0;
        for (qsizetype at = first; at <= index; ++at) {
            sum += points[at].v;
        }
        averaged.append(Pt{points[index].t, sum / static_cast<double>(index - first + 1)});
    }
    return averaged;
}

Mvp07DashboardPageState::Summary Mvp07DashboardPageState::_summary(const QList<Pt>& points) const {
    if (points.isEmpty()) {
        return Summary{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")};
    }
    double sum = 0;
    double min = points.front().v;
    double max = points.front().v;
    for (const Pt& point : points) {
        sum += point.v;
        min = std::min(min, point.v);
        max = std::max(max, point.v);
    }
    // The results are min, mean and max in that order. For example, values 0.3, 0.4 and 0.5 give
    // 0.3, 0.4 and 0.5 before pct formats them.
    return Summary{pct(min), pct(sum / static_cast<double>(points.size())), pct(max)};
}

QVariantMap Mvp07DashboardPageState::Summary::toMap() const {
    return QVariantMap{
        {QStringLiteral("min"), min}, {QStringLiteral("avg"), avg}, {QStringLiteral("max"), max}};
}

// Only gmPts_ is looked at, since omPts_ holds the same time stamps. When hasData() is false, the
// span 0 to 1 stands in.
ChartRange Mvp07DashboardPageState::_range() const {
    return hasData() ? chartRange(static_cast<double>(gmPts_.front().t),
                                  static_cast<double>(gmPts_.back().t))
                     : chartRange(0, 1);
}

// The order gm, om, target gm, target om is the one that fillChart indexes 0 to 3.
std::array<QList<QPointF>, 4> Mvp07DashboardPageState::_lines() const {
    const auto pointsOf = [](const QList<Pt>& points) {
        QList<QPointF> xy;
        xy.reserve(points.size());
        for (const Pt& point : points) {
            xy.append(QPointF(static_cast<double>(point.t), point.v));
        }
        return xy;
    };
    const ChartRange range = _range();
    return {pointsOf(gmPts_),
            pointsOf(omPts_),
            {QPointF(range.xStart, targetGm_), QPointF(range.xEnd, targetGm_)},
            {QPointF(range.xStart, targetOm_), QPointF(range.xEnd, targetOm_)}};
}

}  // namespace tavrel
