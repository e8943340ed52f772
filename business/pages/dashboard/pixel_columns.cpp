/*
 * Thins a line to the points a plot needs in one pass over the points in order. It groups
 * neighbouring points by the pixel column their x falls in and tracks the places of each group's
 * first, lowest, highest and last point. Those places are appended when the column changes, and
 * once more at the end.
 */
#include "pages/dashboard/pixel_columns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace tavrel {
namespace {

// The points of one column, by their places in the line.
struct Column {
    qsizetype first;
    qsizetype lowest;
    qsizetype highest;
    qsizetype last;

    void appendTo(const QList<QPointF>& line, QList<QPointF>& kept) const {
        std::array<qsizetype, 4> places = {first, lowest, highest, last};
        // Sorting keeps the appended points in line order, so x never runs back; a place that
        // fills two roles, such as a first point that is also the lowest, is appended once.
        std::sort(places.begin(), places.end());
        for (std::size_t index = 0; index < places.size(); ++index) {
            if (index == 0 || places[index] != places[index - 1]) {
                kept.append(line[places[index]]);
            }
        }
    }
};

}  // namespace

QList<QPointF> pointsPerPixelColumn(const QList<QPointF>& line, double xStart, double xEnd,
                                    int columns) {
    if (columns < 1) {
        throw std::invalid_argument("A plot has at least one pixel column.");
    }
    const double span = xEnd - xStart;
    const auto columnOf = [&](double x) {
        // With xStart 0, xEnd 100 and 4 columns, x 60 gives floor(2.4) = 2. A range of zero or
        // negative width puts every point in column 0, and the clamp sends points outside the
        // range to column 0 or columns - 1.
        const double at = span > 0 ? std::floor((x - xStart) / span * columns) : 0;
        return static_cast<int>(std::clamp(at, 0.0, static_cast<double>(columns - 1)));
    };

    QList<QPointF> kept;
    // This only reserves space: each column keeps at most four points, and no column keeps more
    // points than it has.
    kept.reserve(std::min<qsizetype>(line.size(), 4 * static_cast<qsizetype>(columns)));
    // -1 marks that no column is open yet, so an empty line returns an empty list.
    int current = -1;
    Column column{};
    for (qsizetype place = 0; place < line.size(); ++place) {
        const int at = columnOf(line[place].x());
        if (at != current) {
            if (current != -1) {
                column.appendTo(line, kept);
            }
            current = at;
            column = Column{place, place, place, place};
            continue;
        }
        const double y = line[place].y();
        // The strict comparisons keep the earliest of equal lows and highs.
        if (y < line[column.lowest].y()) {
            column.lowest = place;
        }
        if (y > line[column.highest].y()) {
            column.highest = place;
        }
        column.last = place;
    }
    if (current != -1) {
        column.appendTo(line, kept);
    }
    return kept;
}

}  // namespace tavrel
