#pragma once

#include "analysis/ChartTexts.h"
#include "analysis/CurveData.h"

#include <QString>
#include <vector>

namespace diurna {

// The curve's one vertical axis runs from 0 to 350: the pulse on it as it is, the pressures
// 100 higher, so the pressure scale reads 250 at the top and 0 at axis value 100.
inline constexpr int kCurveAxisTop = 350;
// The plot is 35 grid steps high: a dotted line every 10 axis units.
inline constexpr int kCurveGridCells = 35;
// Patient events are marked at pressure 220.
inline constexpr int kEventMarkPressure = 220;

// The pixels between two grid lines: the plot height over 35, to the nearest pixel.
int curveGridStep(int plotHeight);
// The pixel row of a threshold line: its grid steps below the pressure 250 at the top, in whole
// pixels (a threshold of 135 lies 11.5 steps down: step * 115 / 10).
int thresholdLevel(int plotTop, int step, int threshold);

// The time axis of a shown segment: 45 minutes per day of the span before it and, on the screen,
// after it (a printed page leaves an hour per day on the right); a label every hour, every two
// hours when the span is longer than a day.
struct TimeAxisRange {
    double minimum = 0;
    double maximum = 0;
    double increment = 0; // days
};
TimeAxisRange curveTimeAxis(double shownFrom, double shownTo, ChartForm form);

// One comment written above the curve: a run of consecutive points with the same comment gets
// one label over a bracket from its first to its last point, at the run's highest point.
struct CommentLabel {
    int first = 0;   // index of the run's first point
    int last = 0;    // and of its last
    int highest = 0; // the point with the highest systolic value (the first of equals)
    QString text;
    bool bracketed() const { return last > first; }
    friend bool operator==(const CommentLabel&, const CommentLabel&) = default;
};
std::vector<CommentLabel> commentLabels(const std::vector<CurvePoint>& points);

} // namespace diurna
