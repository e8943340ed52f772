#include "pages/dashboard/chart_pens.h"

#include <QPen>

namespace tavrel {

void setLinePen(QXYSeries& line, qreal width, const QList<qreal>& dashes, const QColor& color) {
    QPen pen = line.pen();
    pen.setColor(color);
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

void setGridPen(QAbstractAxis& axis, qreal width, const QColor& color) {
    QPen pen = axis.gridLinePen();
    pen.setWidthF(width);
    pen.setColor(color);
    axis.setGridLinePen(pen);
}

}  // namespace tavrel
