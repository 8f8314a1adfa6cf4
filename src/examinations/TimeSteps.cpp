/*
 * Time arithmetic for the protocol set-up: the earliest allowed start, and the clamped hour and
 * minute steps of the time dialog.
 */
#include "examinations/TimeSteps.h"

#include <algorithm>

namespace diurna {

QDateTime earliestStart(const QDateTime& now) {
    const QDateTime lead = now.addSecs(kStartLeadMinutes * 60);
    // Drops the seconds and milliseconds, and if any were dropped a minute is added: now 10:00:30
    // gives lead 10:04:30, then 10:05:00.
    QDateTime start = lead.addMSecs(-(lead.time().msecsSinceStartOfDay() % 60000));
    if (start < lead)
        start = start.addSecs(60);
    return start;
}

QDateTime keptAhead(const QDateTime& start, const QDateTime& now) {
    const QDateTime earliest = earliestStart(now);
    return start < earliest ? earliest : start;
}

DayTime stepHour(DayTime time, int steps) {
    time.hour = static_cast<uint8_t>(std::clamp(time.hour + steps, 0, 23));
    return time;
}

DayTime stepMinute(DayTime time, int steps) {
    // Minutes move one at a time; at 23:59 a step up gives 23:00, as the hour stops at 23.
    for (; steps > 0; --steps) {
        if (time.minute == 59) {
            time.minute = 0;
            time = stepHour(time, 1);
        } else {
            ++time.minute;
        }
    }
    for (; steps < 0; ++steps) {
        if (time.minute == 0) {
            time.minute = 59;
            time = stepHour(time, -1);
        } else {
            --time.minute;
        }
    }
    return time;
}

QDateTime stepWithin(const QDateTime& value, qint64 minutes, const QDateTime& lower,
                     const QDateTime& upper) {
    const QDateTime moved = value.addSecs(minutes * 60);
    // Both bounds count as inside.
    return moved < lower || moved > upper ? value : moved;
}

} // namespace diurna
