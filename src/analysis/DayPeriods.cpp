#include "analysis/DayPeriods.h"

#include <algorithm>

namespace diurna {

bool isAwakeAt(const DayPeriods& switches, double time) {
    const size_t table = std::min(switches.size(), static_cast<size_t>(kSwitchCount));
    for (size_t awake = 0; awake + 1 < table; awake += 2) {
        if (switches[awake].time <= time && time < switches[awake + 1].time)
            return true;
    }
    return false;
}

std::vector<TimeWindow> awakeWindows(const DayPeriods& switches) {
    std::vector<TimeWindow> windows;
    const size_t table = std::min(switches.size(), static_cast<size_t>(kSwitchCount));
    for (size_t awake = 0; awake + 1 < table; awake += 2)
        windows.push_back({switches[awake].time, switches[awake + 1].time});
    return windows;
}

std::vector<double> switchesWithin(const DayPeriods& switches, double from, double to) {
    std::vector<double> within;
    const size_t table = std::min(switches.size(), static_cast<size_t>(kSwitchCount));
    for (size_t k = 0; k < table; ++k) {
        if (from <= switches[k].time && switches[k].time <= to)
            within.push_back(switches[k].time);
    }
    return within;
}

} // namespace diurna
