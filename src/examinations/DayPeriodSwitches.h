#pragma once

#include "device/records/DayTime.h"

#include <QDateTime>
#include <vector>

namespace diurna {

// The events of the day-period boundaries (Napszak.Esemeny).
inline constexpr int kAwakeStarts = 5;
inline constexpr int kAsleepStarts = 4;

struct DayPeriodSwitch {
    QDateTime time; // wall clock
    int event = kAwakeStarts;

    friend bool operator==(const DayPeriodSwitch&, const DayPeriodSwitch&) = default;
};

// The boundaries a new examination starts with: on the start day and the two days after it,
// the awake start and the asleep start; an asleep start earlier in the day than the awake
// start belongs to the night after that day, so it falls one day later.
std::vector<DayPeriodSwitch> initialDayPeriods(const QDate& startDay, DayTime awakeStart,
                                               DayTime asleepStart);

} // namespace diurna
