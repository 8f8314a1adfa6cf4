#pragma once

#include <vector>

namespace diurna {

// One day-period switch of an examination (t_Napszak): its moment and kind (5 an awake period
// starts, 4 an asleep period starts).
struct DayPeriodSwitch {
    double time = 0; // day count, wall clock
    int kind = 0;
    friend bool operator==(const DayPeriodSwitch&, const DayPeriodSwitch&) = default;
};

using DayPeriods = std::vector<DayPeriodSwitch>;

// An examination has six switches: awake start, sleep start, for its start day and the two days
// after it.
inline constexpr int kSwitchCount = 6;

// The awake rule of the switch table (the first six switches in stored order, taken in pairs):
// a time is awake when awake start k <= time < sleep start k for some pair k; every other time
// is asleep.
bool isAwakeAt(const DayPeriods& switches, double time);

// A stretch of time: from (inclusive) to (exclusive), day counts.
struct TimeWindow {
    double from = 0;
    double to = 0;
};

// The awake stretches of the same rule, awake start k to sleep start k, in table order.
std::vector<TimeWindow> awakeWindows(const DayPeriods& switches);

// The switch-table times with from <= time <= to, in stored order: the switch list the printed
// reports compute with.
std::vector<double> switchesWithin(const DayPeriods& switches, double from, double to);

} // namespace diurna
