#pragma once

#include "pages/common/system_clock.h"
#include "pages/dashboard/chart_range.h"
#include "pages/dashboard/date_format.h"
#include "records/score_targets.h"

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <cstdint>

namespace tavrel {

// The state of the dashboard page: the chosen range and smoothing, the gross- and
// operating-margin series of the advice logs in box "adviceLogs", and the two targets, all
// rebuilt by a reload at creation and at every chip tap, and the chart's lines made of them. The
// page makes one each time it is shown; it goes with the page. The boxes are read, never
// written.
class Mvp07DashboardPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // 7, 30 or 90 days back from now; 0 for every log.
    Q_PROPERTY(int days READ days NOTIFY reloaded)
    Q_PROPERTY(bool smooth READ smooth NOTIFY reloaded)
    Q_PROPERTY(bool hasData READ hasData NOTIFY reloaded)
    Q_PROPERTY(double xStart READ xStart NOTIFY reloaded)
    Q_PROPERTY(double xEnd READ xEnd NOTIFY reloaded)
    Q_PROPERTY(double gridStep READ gridStep NOTIFY reloaded)
    Q_PROPERTY(int xTickCount READ xTickCount NOTIFY reloaded)
    Q_PROPERTY(double targetGm READ targetGm NOTIFY reloaded)
    Q_PROPERTY(double targetOm READ targetOm NOTIFY reloaded)
    // "min", "avg" and "max" of each series, formatted.
    Q_PROPERTY(QVariantMap gmSummary READ gmSummary NOTIFY reloaded)
    Q_PROPERTY(QVariantMap omSummary READ omSummary NOTIFY reloaded)

  public:
    // One chart point: `t` is the log's instant in milliseconds since the epoch, a local
    // date-time that shows the dates of the local time zone; `v` a margin as a fraction.
    struct Pt {
        std::int64_t t;
        double v;
    };

    // Reloads at once: the boxes "adviceLogs" and "prefs" must be open. A reload that these
    // entry points start hands its error to the toolkit's handler of uncaught errors.
    explicit Mvp07DashboardPageState(QObject* parent = nullptr);

    int days() const { return days_; }
    bool smooth() const { return smooth_; }
    bool hasData() const { return !gmPts_.isEmpty() && !omPts_.isEmpty(); }
    double xStart() const { return _range().xStart; }
    double xEnd() const { return _range().xEnd; }
    double gridStep() const { return _range().gridStep; }
    int xTickCount() const { return _range().tickCount; }
    double targetGm() const { return targetGm_; }
    double targetOm() const { return targetOm_; }
    // The two series, in ascending time, with the same times.
    const QList<Pt>& gmPts() const { return gmPts_; }
    const QList<Pt>& omPts() const { return omPts_; }
    QVariantMap gmSummary() const { return _summary(gmPts_).toMap(); }
    QVariantMap omSummary() const { return _summary(omPts_).toMap(); }

    // The clock that the range is counted back from; the system clock unless replaced.
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // A range chip: 7, 30, 90 or 0 (all), else std::invalid_argument; reloads also when the
    // range stays the same.
    Q_INVOKABLE void selectRange(int days);
    // The smoothing chip, with its new selected state; reloads.
    Q_INVOKABLE void setSmoothing(bool selected);

    // A fraction as the percentage text of every page: 0.0625 gives "6.3%".
    Q_INVOKABLE QString pct(double fraction) const;
    // The local date of a chart x, in milliseconds since the epoch (truncated to whole ones).
    Q_INVOKABLE QString date(double x) const;
    // The tooltip of a chart point: its date, a line feed and its value.
    Q_INVOKABLE QString tooltipText(QPointF point) const;
    // The points of a touch at chart x `x`: of each of the four lines (gross margin, operating
    // margin, their targets, in this order), its data point nearest to `x` when that lies
    // within `distance` of it.
    Q_INVOKABLE QVariantList touchedPoints(double x, double distance) const;
    // The chart's four lines as drawn on a plot `columns` pixels wide: the two series as
    // monotone curves through at most four of their points for each pixel column, their
    // extremes among them, then the two target lines across the x range.
    // REQUIRES: columns >= 1, else std::invalid_argument.
    std::array<QList<QPointF>, 4> chartLines(int columns) const;

  signals:
    void reloaded();

  private:
    // "min", "avg" and "max", in this order.
    struct Summary {
        QString min;
        QString avg;
        QString max;

        QVariantMap toMap() const;
    };

    // Reads the logs of the range and the targets anew. Stops with TypeError at a stored value
    // of another shape; what it assigned before keeps its new value.
    void _reload();
    void _readTargets();
    // The trailing 3-point moving average; fewer than 3 points come back as they are.
    static QList<Pt> _ma(const QList<Pt>& points);
    Summary _summary(const QList<Pt>& points) const;
    ChartRange _range() const;
    // The data points of the chart's four lines, in their order.
    std::array<QList<QPointF>, 4> _lines() const;

    int days_ = 30;
    bool smooth_ = true;
    DateFormat dateFmt_;
    QList<Pt> gmPts_;
    QList<Pt> omPts_;
    double targetGm_ = defaultScoreTargets.gm;
    double targetOm_ = defaultScoreTargets.op;
    Clock clock_;
};

}  // namespace tavrel
