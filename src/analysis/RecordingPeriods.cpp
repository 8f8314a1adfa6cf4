#include "analysis/RecordingPeriods.h"

#include "analysis/AnalysisSeries.h"

#include <algorithm>
#include <cmath>

namespace diurna {
namespace {

// Hours of a span of day counts, to the millisecond the times are kept to: differences of
// large day counts carry a little noise that would otherwise show as 15.99999999994 hours.
double hoursOf(double days) {
    return std::round(days * 86'400'000) / 3'600'000;
}

} // namespace

std::optional<PeriodHours> periodHours(const DayPeriods& switches, const RecordingSpan& recording) {
    const std::vector<TimeWindow> windows = awakeWindows(switches);
    if (windows.empty())
        return std::nullopt;
    double awakeDays = 0;
    for (const TimeWindow& w : windows)
        awakeDays +=
            std::max(0.0, std::min(w.to, recording.last) - std::max(w.from, recording.first));
    const double spanDays = std::max(0.0, recording.last - recording.first);
    return PeriodHours{hoursOf(awakeDays), hoursOf(std::max(0.0, spanDays - awakeDays))};
}

std::optional<Night> longestNight(const DayPeriods& switches, const RecordingSpan& recording) {
    const std::vector<TimeWindow> windows = awakeWindows(switches);
    std::optional<Night> longest;
    for (size_t k = 0; k < windows.size(); ++k) {
        const double waking = windows[k].from;
        if (waking <= recording.first || waking > recording.last + kSameMomentDays)
            continue;
        const double asleepFrom = k == 0 ? recording.first : windows[k - 1].to;
        const Night night{std::max(asleepFrom, recording.first), waking};
        if (night.waking - night.start <= 0)
            continue;
        if (!longest ||
            night.waking - night.start > longest->waking - longest->start + kSameMomentDays)
            longest = night;
    }
    return longest;
}

} // namespace diurna
