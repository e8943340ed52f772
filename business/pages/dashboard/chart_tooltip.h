#pragma once

#include "pages/dashboard/mvp07_dashboard_page_state.h"
#include "pages/dashboard/trend_chart_view.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QStringList>

namespace tavrel {

// The trend chart's tooltip: at a touch of the plot, one text for each of the chart's lines with
// a data point near the touched x, in the lines' order, in a box centred on that x above the
// highest of those points and kept inside the plot. It hides when the state reloads.
class ChartTooltip : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tavrel::TrendChartView* chart READ chart WRITE setChart NOTIFY chartChanged)
    Q_PROPERTY(tavrel::Mvp07DashboardPageState* state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(QStringList texts READ texts NOTIFY textsChanged)
    // The box's size, as its texts lay it out.
    Q_PROPERTY(QSizeF size READ size WRITE setSize NOTIFY sizeChanged)
    // The box's top-left corner in the chart.
    Q_PROPERTY(QPointF position READ position NOTIFY positionChanged)

  public:
    explicit ChartTooltip(QObject* parent = nullptr);

    TrendChartView* chart() const { return chart_; }
    void setChart(TrendChartView* chart);
    Mvp07DashboardPageState* state() const { return state_; }
    void setState(Mvp07DashboardPageState* state);
    bool shown() const { return shown_; }
    const QStringList& texts() const { return texts_; }
    QSizeF size() const { return size_; }
    void setSize(QSizeF size);
    QPointF position() const;

    // A touch at `position`, in the chart's coordinates: shows the points near its x, or hides
    // when there are none.
    Q_INVOKABLE void show(QPointF position);
    Q_INVOKABLE void hide();

  signals:
    void chartChanged();
    void stateChanged();
    void shownChanged();
    void textsChanged();
    void sizeChanged();
    void positionChanged();

  private:
    QPointer<TrendChartView> chart_;
    QPointer<Mvp07DashboardPageState> state_;
    QMetaObject::Connection plotMoves_;
    QMetaObject::Connection reloads_;
    bool shown_ = false;
    QStringList texts_;
    QSizeF size_;
    // Centred on the touched x, above the highest touched point.
    QPointF anchor_;
};

}  // namespace tavrel
