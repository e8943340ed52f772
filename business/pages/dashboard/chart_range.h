#pragma once

namespace tavrel {

// The x axis of the trend chart, in milliseconds since the epoch.
struct ChartRange {
    double xStart;
    double xEnd;
    double span;
    // The distance between two vertical grid lines, and so between two bottom labels.
    double gridStep;
    // The grid lines across the span, both ends included.
    int tickCount;
};

// The x axis from the first to the last point's time (0 and 1 without points). Points less than
// a millisecond apart get a day of room on either side, so the axis never collapses.
ChartRange chartRange(double xStart, double xEnd);

}  // namespace tavrel
