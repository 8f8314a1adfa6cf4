#include "analysis/RecordingSchedule.h"

#include "analysis/AnalysisSeries.h"
#include "examinations/MeasurementTimes.h"

#include <cmath>

namespace diurna {

std::vector<double> plannedTimes(const MeasurementPlan& plan, double start) {
    // The rule looks only at the minute of the day and at offsets from the start, so it runs on
    // the stamps of the stamps' first day and its times come back as offsets from the start.
    MeasurementPlan onFirstDay = plan;
    const double dayFraction = start - std::floor(start);
    onFirstDay.start = static_cast<MinuteStamp>(std::lround(dayFraction * kMinutesPerDay));
    std::vector<double> times;
    for (MinuteStamp stamp : measurementTimes(onFirstDay))
        times.push_back(start + static_cast<double>(stamp - onFirstDay.start) / kMinutesPerDay);
    return times;
}

int countWithin(const std::vector<double>& times, const RecordingSpan& recording) {
    int count = 0;
    for (double t : times)
        if (t >= recording.first - kSameMomentDays && t <= recording.last + kSameMomentDays)
            ++count;
    return count;
}

} // namespace diurna
