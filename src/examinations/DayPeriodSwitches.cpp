/*
 * Builds the six day-period boundaries an examination starts with.
 */
#include "examinations/DayPeriodSwitches.h"

#include "examinations/WallClockStamp.h"

namespace diurna {

std::vector<DayPeriodSwitch> initialDayPeriods(const QDate& startDay, DayTime awakeStart,
                                               DayTime asleepStart) {
    // Awake 06:00 and asleep 22:00 give 0; asleep 01:00 gives 1, so each day's 01:00 switch goes
    // on the following date.
    const int asleepDelay = asleepStart.minuteOfDay() < awakeStart.minuteOfDay() ? 1 : 0;
    std::vector<DayPeriodSwitch> switches;
    for (int day = 0; day < 3; ++day) {
        const QDate date = startDay.addDays(day);
        switches.push_back({onDay(date, awakeStart), kAwakeStarts});
        switches.push_back({onDay(date.addDays(asleepDelay), asleepStart), kAsleepStarts});
    }
    return switches;
}

} // namespace diurna
