#include "pages/dashboard/trend_chart_view.h"

#include "pages/dashboard/chart_pens.h"

#include <QPainter>

namespace tavrel {

TrendChartView::TrendChartView(QQuickItem* parent)
    : QQuickPaintedItem(parent), chart_(new QChart), x_(new QValueAxis), y_(new QValueAxis) {
    // The scene owns the chart, the chart its axes and lines.
    scene_.addItem(chart_);
    chart_->legend()->hide();
    chart_->setBackgroundVisible(false);
    chart_->setBackgroundRoundness(0);
    chart_->setMargins(QMargins());
    for (QValueAxis* axis : {x_, y_}) {
        axis->setLabelsVisible(false);
    }
    x_->setRange(xMin_, xMax_);
    y_->setRange(0, 0.6);
    y_->setTickCount(7);
    chart_->addAxis(x_, Qt::AlignBottom);
    chart_->addAxis(y_, Qt::AlignLeft);
    for (QLineSeries*& line : lines_) {
        line = new QLineSeries;
        // The theme gives each line its colour as the chart takes it in.
        chart_->addSeries(line);
        line->attachAxis(x_);
        line->attachAxis(y_);
        // Whoever replaces the points asks for the next frame to show them.
        connect(line, &QXYSeries::pointsReplaced, this, [this] { update(); });
    }
    setLinePen(*lines_[0], 2.5, {});
    setLinePen(*lines_[1], 2.5, {});
    setLinePen(*lines_[2], 1.2, {6, 4});
    setLinePen(*lines_[3], 1.2, {6, 4});
    // What changes inside the chart by itself, a layout for one, shows on a later frame.
    connect(&scene_, &QGraphicsScene::changed, this, [this] { update(); });
}

void TrendChartView::setXMin(double xMin) {
    _setXRange(xMin, xMax_);
}

void TrendChartView::setXMax(double xMax) {
    _setXRange(xMin_, xMax);
}

void TrendChartView::_setXRange(double xMin, double xMax) {
    if (xMin == xMin_ && xMax == xMax_) {
        return;
    }
    xMin_ = xMin;
    xMax_ = xMax;
    // While one end is set before the other, the range may run backwards for a moment; the
    // axis keeps its last range until both are set.
    if (xMin_ < xMax_) {
        x_->setRange(xMin_, xMax_);
    }
    emit xRangeChanged();
    update();
}

void TrendChartView::setXTickCount(int count) {
    if (count != x_->tickCount()) {
        x_->setTickCount(count);
        emit xRangeChanged();
        update();
    }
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

}  // namespace tavrel
