#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QGraphicsScene>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtCharts/QAbstractSeries>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <array>

namespace tavrel {

// The dashboard's trend chart: a chart of the line-chart library with four lines, the gross and
// the operating margin (2.5 wide) and their targets (1.2 wide, dashed 6 on, 4 off), in the
// theme's colours, over value axes with grid lines and without labels, x from `xMin` to `xMax`
// with `xTickCount` grid lines, y from 0 to 0.6 with one every 0.1; no legend, no background.
//
// It paints the chart itself, into the premultiplied image of a painted item, in the frame that
// follows a change. The library's own QML view paints into an image that is not premultiplied,
// where each wide line costs some twenty times as much, and only on an event after the next
// frame: a reload of thousands of logs showed its chart most of a second after the press.
class TrendChartView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double xMin READ xMin WRITE setXMin NOTIFY xRangeChanged)
    Q_PROPERTY(double xMax READ xMax WRITE setXMax NOTIFY xRangeChanged)
    Q_PROPERTY(int xTickCount READ xTickCount WRITE setXTickCount NOTIFY xRangeChanged)
    Q_PROPERTY(QColor gridColor READ gridColor WRITE setGridColor NOTIFY gridColorChanged)
    // Where the lines are drawn, in the item's coordinates.
    Q_PROPERTY(QRectF plotArea READ plotArea WRITE setPlotArea NOTIFY plotAreaChanged)

  public:
    explicit TrendChartView(QQuickItem* parent = nullptr);

    double xMin() const { return xMin_; }
    void setXMin(double xMin);
    double xMax() const { return xMax_; }
    void setXMax(double xMax);
    int xTickCount() const { return x_->tickCount(); }
    void setXTickCount(int count);
    QColor gridColor() const { return x_->gridLinePen().color(); }
    void setGridColor(const QColor& color);
    QRectF plotArea() const { return chart_->plotArea(); }
    void setPlotArea(const QRectF& area);

    // The lines in their order: gross margin, operating margin, their two targets; null for
    // any other index.
    Q_INVOKABLE QAbstractSeries* series(int index) const;
    // A place in the item as the value of `series` there, and back.
    Q_INVOKABLE QPointF mapToValue(QPointF position, QAbstractSeries* series) const;
    Q_INVOKABLE QPointF mapToPosition(QPointF value, QAbstractSeries* series) const;

    void paint(QPainter* painter) override;

  signals:
    void xRangeChanged();
    void gridColorChanged();
    void plotAreaChanged();

  protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

  private:
    void _setXRange(double xMin, double xMax);

    QGraphicsScene scene_;
    QChart* chart_;
    QValueAxis* x_;
    QValueAxis* y_;
    std::array<QLineSeries*, 4> lines_;
    double xMin_ = 0;
    double xMax_ = 1;
};

}  // namespace tavrel
