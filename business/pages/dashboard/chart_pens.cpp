#include "pages/dashboard/trend_chart.h"

#include <QPen>

#include <stdexcept>

namespace tavrel {
namespace {

template <class T>
T& required(T* object, const char* what) {
    if (object == nullptr) {
        throw std::invalid_argument(what);
    }
    return *object;
}

}  // namespace

void TrendChart::setLinePen(QXYSeries* series, qreal width, const QList<qreal>& dashes) {
    QXYSeries& line = required(series, "No line to set the pen of.");
    QPen pen = line.pen();
    pen.setWidthF(width);
    if (dashes.isEmpty()) {
        pen.setStyle(Qt::SolidLine);
    } else {
        // QPen counts dashes in pen widths; flat caps keep the dashes as long as given.
        QList<qreal> pattern;
        for (const qreal length : dashes) {
            pattern.append(length / width);
        }
        pen.setDashPattern(pattern);
        pen.setCapStyle(Qt::FlatCap);
    }
    line.setPen(pen);
}

void TrendChart::setGridPen(QAbstractAxis* axis, qreal width, const QColor& color) {
    QAbstractAxis& target = required(axis, "No axis to set the grid pen of.");
    QPen pen = target.gridLinePen();
    pen.setWidthF(width);
    pen.setColor(color);
    target.setGridLinePen(pen);
}

}  // namespace tavrel
