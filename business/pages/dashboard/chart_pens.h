#pragma once

#include <QColor>
#include <QList>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QXYSeries>

namespace tavrel {

// Sets the colour and the width of the line's pen, and its dash pattern in pixels (drawn, empty,
// …; solid when empty).
void setLinePen(QXYSeries& line, qreal width, const QList<qreal>& dashes, const QColor& color);

// Sets the width and colour of the axis's grid lines.
void setGridPen(QAbstractAxis& axis, qreal width, const QColor& color);

}  // namespace tavrel
