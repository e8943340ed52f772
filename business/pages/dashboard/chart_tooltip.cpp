/*
 * Keeps the tooltip's anchor, texts and shown flag in step with the chart and the dashboard state
 * it is given. setChart and setState each swap one signal connection: a moving plot re-emits
 * positionChanged, and a reload hides the box. show asks the state for the points near a touch's x
 * and turns them into texts and an anchor. position is worked out on each read from that anchor,
 * the box size and the current plot area.
 */
#include "pages/dashboard/chart_tooltip.h"

#include "pages/dashboard/tooltip_place.h"

#include <QPointF>
#include <QVariant>
#include <QVariantList>

#include <algorithm>
#include <utility>

namespace tavrel {
namespace {

// How far from a touch, in pixels, a line's point still counts as touched.
constexpr double touchDistance = 10;
// The room between the box and the highest touched point, in pixels.
constexpr double gapAbove = 8;

}  // namespace

ChartTooltip::ChartTooltip(QObject* parent) : QObject(parent) {}

void ChartTooltip::setChart(TrendChartView* chart) {
    if (chart == chart_) {
        return;
    }
    // The old chart's connection goes first, so a replaced chart stops re-emitting positionChanged
    // for this tooltip.
    disconnect(plotMoves_);
    chart_ = chart;
    if (chart_ != nullptr) {
        plotMoves_ =
            connect(chart_, &TrendChartView::plotAreaChanged, this, &ChartTooltip::positionChanged);
    }
    emit chartChanged();
    // The new chart's plot area may differ, so the box's place is read again.
    emit positionChanged();
}

void ChartTooltip::setState(Mvp07DashboardPageState* state) {
    if (state == state_) {
        return;
    }
    disconnect(reloads_);
    state_ = state;
    if (state_ != nullptr) {
        reloads_ = connect(state_, &Mvp07DashboardPageState::reloaded, this, &ChartTooltip::hide);
    }
    emit stateChanged();
}

void ChartTooltip::setSize(QSizeF size) {
    if (size != size_) {
        size_ = size;
        emit sizeChanged();
        emit positionChanged();
    }
}

QPointF ChartTooltip::position() const {
    return chart_ != nullptr ? tooltipPlace(chart_->plotArea(), anchor_, size_, gapAbove)
                             : QPointF();
}

void ChartTooltip::show(QPointF position) {
    if (chart_ == nullptr || state_ == nullptr) {
        return;
    }
    // The 10-pixel touch distance becomes x units: a span of 600000 ms over a 300-pixel plot gives
    // 10 * 600000 / 300 = 20000 ms.
    QAbstractSeries* const line = chart_->series(0);
    const double span = chart_->xMax() - chart_->xMin();
    const QVariantList touched = state_->touchedPoints(
        chart_->mapToValue(position, line).x(), touchDistance * span / chart_->plotArea().width());
    if (touched.isEmpty()) {
        hide();
        return;
    }
    QStringList texts;
    double above = 0;
    for (const QVariant& value : touched) {
        const QPointF point = value.toPointF();
        texts.append(state_->tooltipText(point));
        const QPointF place = chart_->mapToPosition(point, line);
        // The first touched point sets the x of the anchor; y ends as the smallest y of all
        // touched points, which is the highest on screen.
        if (texts.size() == 1) {
            anchor_.setX(place.x());
            above = place.y();
        }
        above = std::min(above, place.y());
    }
    anchor_.setY(above);
    emit positionChanged();
    // The position is always re-emitted, but the texts only when they differ.
    if (texts != texts_) {
        texts_ = std::move(texts);
        emit textsChanged();
    }
    if (!shown_) {
        shown_ = true;
        emit shownChanged();
    }
}

void ChartTooltip::hide() {
    if (shown_) {
        shown_ = false;
        emit shownChanged();
    }
}

}  // namespace tavrel
