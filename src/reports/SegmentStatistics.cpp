#include "reports/SegmentStatistics.h"

#include "analysis/StatisticsEngine.h"
#include "analysis/ViewedExamination.h"

namespace diurna {

SegmentView::SegmentView(const ViewedExamination& examination, double segmentFrom, double segmentTo)
    : viewed(examination), from(segmentFrom), to(segmentTo), series(examination.series()) {
    series.ResetRange();
    series.SetRangeBound(RangeEnd::First, from);
    series.SetRangeBound(RangeEnd::End, to);
}

StatisticsResult SegmentView::statistics(AnalysisPeriod period) const {
    return ComputeStatistics(series, viewed.thresholds(), period,
                             switchesWithin(viewed.dayPeriods(), from, to));
}

} // namespace diurna
