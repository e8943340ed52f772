#include "pages/dashboard/trend_chart_view.h"

#include "pages/dashboard/chart_pens.h"

#include <QPainter>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace tavrel {

TrendChartView::TrendChartView(QQuickItem* parent)
    : QQuickPaintedItem(parent), chart_(new QChart), x_(new QValueAxis), y_(new QValueAxis) {
    // The lines' edges blend into the background, so that a curve shows no steps. This is the
    // painted item's own setting, which its painter takes: the item's `antialiasing` property,
    // which QML sets, leaves the painter as it is.
    setAntialiasing(true);
    // The scene owns the chart, the chart its axes and lines.
    scene_.addItem(chart_);
    chart_->legend()->hide();
    chart_->setBackgroundVisible(false);
    chart_->setBackgroundRoundness(0);
    chart_->setMargins(QMargins());
    for (QValueAxis* axis : {x_, y_}) {
        axis->setLabelsVisible(false);
    }
    x_->setRange(0, 1);
    y_->setRange(0, 0.6);
    y_->setTickCount(7);
    chart_->addAxis(x_, Qt::AlignBottom);
    chart_->addAxis(y_, Qt::AlignLeft);
    for (QLineSeries*& line : lines_) {
        line = new QLineSeries;
        chart_->addSeries(line);
        line->attachAxis(x_);
        line->attachAxis(y_);
    }
    // The theme gives each line a colour of its own as the chart takes it in; all four take the
    // first, the one that a line of the library has by default, and the dashes tell the targets
    // from the margins.
    const QColor lineColour = lines_[0]->pen().color();
    setLinePen(*lines_[0], 2.5, {}, lineColour);
    setLinePen(*lines_[1], 2.5, {}, lineColour);
    setLinePen(*lines_[2], 1.2, {6, 4}, lineColour);
    setLinePen(*lines_[3], 1.2, {6, 4}, lineColour);
    // What changes inside the chart, new points or a layout, shows on a later frame.
    connect(&scene_, &QGraphicsScene::changed, this, [this] { update(); });
}

void TrendChartView::setState(Mvp07DashboardPageState* state) {
    if (state == state_) {
        return;
    }
    disconnect(reloads_);
    state_ = state;
    if (state_ != nullptr) {
        reloads_ =
            connect(state_, &Mvp07DashboardPageState::reloaded, this, &TrendChartView::_readState);
    }
    emit stateChanged();
    _readState();
}

void TrendChartView::setGridColor(const QColor& color) {
    for (QValueAxis* axis : {x_, y_}) {
        setGridPen(*axis, 0.5, color);
    }
    emit gridColorChanged();
    update();
}

void TrendChartView::setPlotArea(const QRectF& area) {
    if (area != chart_->plotArea()) {
        chart_->setPlotArea(area);
        emit plotAreaChanged();
        _readStateForColumns();
        update();
    }
}

QAbstractSeries* TrendChartView::series(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < lines_.size()
               ? lines_[static_cast<std::size_t>(index)]
               : nullptr;
}

QPointF TrendChartView::mapToValue(QPointF position, QAbstractSeries* series) const {
    return chart_->mapToValue(position, series);
}

QPointF TrendChartView::mapToPosition(QPointF value, QAbstractSeries* series) const {
    return chart_->mapToPosition(value, series);
}

void TrendChartView::paint(QPainter* painter) {
    const QRectF area(QPointF(0, 0), size());
    scene_.render(painter, area, area);
}

void TrendChartView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    chart_->resize(newGeometry.size());
    scene_.setSceneRect(QRectF(QPointF(0, 0), newGeometry.size()));
    update();
}

void TrendChartView::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange) {
        _readStateForColumns();
    }
}

int TrendChartView::columns() const {
    const qreal ratio = window() != nullptr ? window()->effectiveDevicePixelRatio() : 1;
    return std::max(1, static_cast<int>(std::ceil(chart_->plotArea().width() * ratio)));
}

void TrendChartView::_readState() {
    if (state_ == nullptr) {
        return;
    }
    readColumns_ = columns();
    const std::array<QList<QPointF>, 4> lines = state_->chartLines(readColumns_);
    for (std::size_t index = 0; index < lines_.size(); ++index) {
        lines_[index]->replace(lines[index]);
    }
    if (state_->xStart() != x_->min() || state_->xEnd() != x_->max() ||
        state_->xTickCount() != x_->tickCount()) {
        x_->setRange(state_->xStart(), state_->xEnd());
        x_->setTickCount(state_->xTickCount());
        emit xRangeChanged();
    }
    update();
}

void TrendChartView::_readStateForColumns() {
    if (readColumns_ != 0 && columns() != readColumns_) {
        _readState();
    }
}

}  // namespace tavrel
