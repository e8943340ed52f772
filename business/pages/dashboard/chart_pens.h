#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QList>
#include <QObject>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QXYSeries>

namespace tavrel {

// What QML cannot say to a trend chart by itself: pens (widths, dash patterns).
class TrendChart : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

  public:
    using QObject::QObject;

    // Sets the width of the line's pen, and its dash pattern in pixels (drawn, empty, …; solid
    // when empty); the colour stays the chart theme's.
    Q_INVOKABLE static void setLinePen(QXYSeries* series, qreal width, const QList<qreal>& dashes);
    // Sets the width and colour of the axis's grid lines.
    Q_INVOKABLE static void setGridPen(QAbstractAxis* axis, qreal width, const QColor& color);
};

}  // namespace tavrel
