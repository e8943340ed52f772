/*
 * Holds the dashboard's gross and operating margin points and the two targets, rebuilt by _reload
 * when the state is made, a range chip is chosen or smoothing is toggled. _reload reads the logs
 * after the range's start and the stored targets, then smooths each margin series if asked, and
 * emits reloaded. _range spans the gross-margin times, and _lines turns the points and two flat
 * target lines into chart coordinates. chartLines thins and smooths the margin lines for drawing,
 * while touchedPoints and tooltipText serve the tooltip.
 */
#include "pages/dashboard/mvp07_dashboard_page_state.h"

#include "pages/common/run_reported.h"
#include "pages/common/system_clock.h"
#include "pages/dashboard/monotone_curve.h"
#include "pages/dashboard/pixel_columns.h"
#include "pages/dashboard/touched_point.h"
#include "records/logged_margins.h"
#include "records/score_targets.h"
#include "rules/amount_text.h"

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

constexpr std::int64_t microsecondsPerDay = 86400000000;
// Samples of a drawn margin line across the whole chart: a few pixels apart at the window's
// width.
constexpr int curveSteps = 240;

}  // namespace

Mvp07DashboardPageState::Mvp07DashboardPageState(QObject* parent)
    : QObject(parent), clock_(systemMicroseconds) {
    // An error here is reported, so the page is still made, holding whatever the reload set before
    // it failed.
    runReported([this] { _reload(); });
}

void Mvp07DashboardPageState::selectRange(int days) {
    // Only the chips' values pass, 0 meaning all logs; a wrong value throws before days_ changes,
    // so the previous data stays.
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
    // Truncation goes toward zero: an x of -1.5 formats the millisecond -1.
    return dateFmt_.format(static_cast<std::int64_t>(std::trunc(x)));
}

QString Mvp07DashboardPageState::pct(double fraction) const {
    return tavrel::pct(fraction);
}

QString Mvp07DashboardPageState::tooltipText(QPointF point) const {
    return date(point.x()) + QLatin1Char('\n') + pct(point.y());
}

QVariantList Mvp07DashboardPageState::touchedPoints(double x, double distance) const {
    QVariantList touched;
    for (const QList<QPointF>& line : _lines()) {
        // Each line gives at most one point, in the order gross margin, operating margin, gross
        // target, operating target.
        if (const std::optional<QPointF> point = touchedPoint(line, x, distance)) {
            touched.append(*point);
        }
    }
    return touched;
}

std::array<QList<QPointF>, 4> Mvp07DashboardPageState::chartLines(int columns) const {
    std::array<QList<QPointF>, 4> lines = _lines();
    const ChartRange range = _range();
    // The margins; the target lines are drawn as they are.
    for (QList<QPointF>* line : {&lines[0], &lines[1]}) {
        *line = monotoneCurve(pointsPerPixelColumn(*line, range.xStart, range.xEnd, columns),
                              curveSteps);
    }
    return lines;
}

void Mvp07DashboardPageState::_reload() {
    // Logs pass when they are strictly later than the start of the range. "All" starts at local
    // midnight of 1 January 1970, which lies before the epoch east of UTC.
    const std::int64_t startMicroseconds =
        days_ > 0 ? clock_() - days_ * microsecondsPerDay
                  : QDateTime(QDate(1970, 1, 1), QTime(0, 0)).toMSecsSinceEpoch() * 1000;
    // A whole millisecond is later than the start exactly when it is later than the start's
    // millisecond, rounded down.
    const std::int64_t startMilliseconds = millisecondsOf(startMicroseconds);

    // For example, days_ 7 with a clock at 10 days after the epoch gives a start of 259200000000
    // microseconds, so 259200000 ms.
    const LoggedMargins passed = LoggedMargins::savedAfter(startMilliseconds);

    // Targets are read again on every reload, so targets saved elsewhere show up at the next chip
    // or toggle.
    _readTargets();

    // A margin of another kind stops the reload at its log, with the points before it kept.
    gmPts_ = QList<Pt>();
    omPts_ = QList<Pt>();
    // Both lists get one point per passed log, paired by index, so gmPts_ and omPts_ share the
    // same times.
    gmPts_.reserve(static_cast<qsizetype>(passed.size()));
    omPts_.reserve(static_cast<qsizetype>(passed.size()));
    for (std::size_t index = 0; index < passed.size(); ++index) {
        gmPts_.append(Pt{passed.ts(index), passed.grossMargin(index)});
        omPts_.append(Pt{passed.ts(index), passed.operatingMargin(index)});
    }
    // Smoothing replaces the raw values; turning it off brings them back from the logs.
    if (smooth_) {
        gmPts_ = _ma(gmPts_);
        omPts_ = _ma(omPts_);
    }
    // Emitted only once both lists are complete; the tooltip hides on it.
    emit reloaded();
}

void Mvp07DashboardPageState::_readTargets() {
    const ScoreTargets targets = storedScoreTargets();
    targetGm_ = targets.gm;
    targetOm_ = targets.op;
}

QList<Mvp07DashboardPageState::Pt> Mvp07DashboardPageState::_ma(const QList<Pt>& points) {
    if (points.size() < 3) {
        return points;
    }
    QList<Pt> averaged;
    averaged.reserve(points.size());
    for (qsizetype index = 0; index < points.size(); ++index) {
        // A trailing window of up to three points: values 3, 6, 9, 12 become 3, 4.5, 6, 9.
        const qsizetype first = std::max<qsizetype>(0, index - 2);
        double sum = 0;
        for (qsizetype at = first; at <= index; ++at) {
            sum += points[at].v;
        }
        averaged.append(Pt{points[index].t, sum / static_cast<double>(index - first + 1)});
    }
    return averaged;
}

// Minimum, mean and maximum of the values as percentages, or three dashes when there are no
// points.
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
    return Summary{pct(min), pct(sum / static_cast<double>(points.size())), pct(max)};
}

QVariantMap Mvp07DashboardPageState::Summary::toMap() const {
    return QVariantMap{
        {QStringLiteral("min"), min}, {QStringLiteral("avg"), avg}, {QStringLiteral("max"), max}};
}

ChartRange Mvp07DashboardPageState::_range() const {
    // The gross-margin times alone set the axis, since the operating points share them; with no
    // data the axis runs from 0 to 1 ms.
    return hasData() ? chartRange(static_cast<double>(gmPts_.front().t),
                                  static_cast<double>(gmPts_.back().t))
                     : chartRange(0, 1);
}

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
    // The targets are two-point flat lines over the whole range, so they cross the full axis even
    // with a single log.
    return {pointsOf(gmPts_),
            pointsOf(omPts_),
            {QPointF(range.xStart, targetGm_), QPointF(range.xEnd, targetGm_)},
            {QPointF(range.xStart, targetOm_), QPointF(range.xEnd, targetOm_)}};
}

}  // namespace tavrel
