#pragma once

#include "pages/dashboard/mvp07_dashboard_page_state.h"

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QGraphicsScene>
#include <QPointF>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtCharts/QAbstractSeries>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <array>

namespace tavrel {

// The dashboard's trend chart: a chart of the line-chart library with four lines, the gross and
// the operating margin (2.5 wide) and their targets (1.2 wide, dashed 6 on, 4 off), all in the
// library's default line colour, over value axes with grid lines and without labels, x over the
// state's range with a grid line every grid step, y from 0 to 0.6 with one every 0.1; no legend,
// no background. It reads its lines and its x range from the dashboard's state, at every reload
// of the state and whenever its plot's width in pixels changes, since a line gets a few points
// for each pixel column.
//
// It paints the chart itself, antialiased, into the premultiplied image of a painted item, in the
// frame that follows a change. The library's own QML view paints into an image that is not
// premultiplied, where each wide line costs some twenty times as much, and only on an event after
// the next frame: a reload of thousands of logs showed its chart most of a second after the press.
class TrendChartView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tavrel::Mvp07DashboardPageState* state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(double xMin READ xMin NOTIFY xRangeChanged)
    Q_PROPERTY(double xMax READ xMax NOTIFY xRangeChanged)
    Q_PROPERTY(QColor gridColor READ gridColor WRITE setGridColor NOTIFY gridColorChanged)
    // Where the lines are drawn, in the item's coordinates.
    Q_PROPERTY(QRectF plotArea READ plotArea WRITE setPlotArea NOTIFY plotAreaChanged)

  public:
    explicit TrendChartView(QQuickItem* parent = nullptr);

    Mvp07DashboardPageState* state() const { return state_; }
    void setState(Mvp07DashboardPageState* state);
    double xMin() const { return x_->min(); }
    double xMax() const { return x_->max(); }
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
    void stateChanged();
    void xRangeChanged();
    void gridColorChanged();
    void plotAreaChanged();

  protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

  private:
    // The plot's width in pixels of the screen, at least 1.
    int columns() const;
    // Reads the lines and the x range from the state anew.
    void _readState();
    // Reads them when the plot's pixel columns have changed since the last read.
    void _readStateForColumns();

    QGraphicsScene scene_;
    QChart* chart_;
    QValueAxis* x_;
    QValueAxis* y_;
    std::array<QLineSeries*, 4> lines_;
    QPointer<Mvp07DashboardPageState> state_;
    QMetaObject::Connection reloads_;
    // The pixel columns of the last read; 0 before it.
    int readColumns_ = 0;
};

}  // namespace tavrel
