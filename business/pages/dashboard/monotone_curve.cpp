#include "pages/dashboard/monotone_curve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace tavrel {
namespace {

// The secant slopes of the segments; a segment without width (logs of the same millisecond)
// counts as flat, which also keeps the tangents at its ends flat.
std::vector<double> secants(const QList<QPointF>& points) {
    std::vector<double> slopes;
    slopes.reserve(static_cast<std::size_t>(points.size() - 1));
    for (qsizetype k = 0; k + 1 < points.size(); ++k) {
        const double width = points[k + 1].x() - points[k].x();
        slopes.push_back(width > 0 ? (points[k + 1].y() - points[k].y()) / width : 0);
    }
    return slopes;
}

// Fritsch–Carlson tangents: the mean of the neighbouring secants, zero at a turn, then cut
// back wherever the cubic of a segment would overshoot.
std::vector<double> tangents(const std::vector<double>& slopes) {
    const std::size_t count = slopes.size() + 1;
    std::vector<double> tangent(count);
    tangent.front() = slopes.front();
    tangent.back() = slopes.back();
    for (std::size_t k = 1; k + 1 < count; ++k) {
        tangent[k] = slopes[k - 1] * slopes[k] > 0 ? (slopes[k - 1] + slopes[k]) / 2 : 0;
    }
    for (std::size_t k = 0; k < slopes.size(); ++k) {
        if (slopes[k] == 0) {
            tangent[k] = 0;
            tangent[k + 1] = 0;
            continue;
        }
        const double alpha = tangent[k] / slopes[k];
        const double beta = tangent[k + 1] / slopes[k];
        const double radius = std::hypot(alpha, beta);
        if (radius > 3) {
            tangent[k] = 3 * alpha / radius * slopes[k];
            tangent[k + 1] = 3 * beta / radius * slopes[k];
        }
    }
    return tangent;
}

}  // namespace

QList<QPointF> monotoneCurve(const QList<QPointF>& points, int stepsAcross) {
    if (stepsAcross < 1) {
        throw std::invalid_argument("A curve needs at least one step across its span.");
    }
    if (points.size() < 2) {
        return points;
    }
    const std::vector<double> slopes = secants(points);
    const std::vector<double> tangent = tangents(slopes);
    const double span = points.back().x() - points.front().x();

    QList<QPointF> curve;
    curve.append(points.front());
    for (qsizetype k = 0; k + 1 < points.size(); ++k) {
        const QPointF from = points[k];
        const QPointF to = points[k + 1];
        const double width = to.x() - from.x();
        const int steps =
            span > 0 ? std::max(1, static_cast<int>(std::ceil(stepsAcross * width / span))) : 1;
        const double low = std::min(from.y(), to.y());
        const double high = std::max(from.y(), to.y());
        for (int step = 1; step < steps; ++step) {
            const double t = static_cast<double>(step) / steps;
            // The cubic Hermite basis over the segment.
            const double h00 = (1 + 2 * t) * (1 - t) * (1 - t);
            const double h10 = t * (1 - t) * (1 - t);
            const double h01 = t * t * (3 - 2 * t);
            const double h11 = t * t * (t - 1);
            const double y = h00 * from.y() + h10 * width * tangent[k] + h01 * to.y() +
                             h11 * width * tangent[k + 1];
            // The clamps only take back what rounding adds at the ends of the segment.
            curve.append(QPointF(std::min(from.x() + width * t, to.x()), std::clamp(y, low, high)));
        }
        curve.append(to);
    }
    return curve;
}

}  // namespace tavrel
