#pragma once

#include "analysis/AnalysisPeriod.h"
#include "analysis/AnalysisSeries.h"
#include "analysis/StatisticsResult.h"

namespace diurna {

class ViewedExamination;

// A queued page's own view of the examination: its series with both range ends moved to the
// page's segment. The viewer's series is left as it is, so printing never changes what the
// screen shows.
struct SegmentView {
    const ViewedExamination& viewed;
    double from = 0;
    double to = 0;
    AnalysisSeries series;

    SegmentView(const ViewedExamination& examination, double segmentFrom, double segmentTo);

    // The statistics of a period as a printed page computes them: with the day-period switches
    // that lie within the segment.
    StatisticsResult statistics(AnalysisPeriod period) const;
};

} // namespace diurna
