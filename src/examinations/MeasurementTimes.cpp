/*
 * Works out when a plan measures. periodKind ranks special above awake above asleep for each
 * minute. measurementTimes walks forward from the start, records a time, then skips ahead by the
 * current period's interval. It cuts the skip short when the period changes, so the new period
 * measures at once.
 */
#include "examinations/MeasurementTimes.h"

namespace diurna {
namespace {

int intervalOf(const MeasurementPlan& plan, PeriodKind kind) {
    switch (kind) {
    case PeriodKind::Awake:
        return plan.awakeInterval;
    case PeriodKind::Asleep:
        return plan.asleepInterval;
    case PeriodKind::Special:
        return plan.specialInterval;
    }
    return 0;
}

} // namespace

bool inTimeWindow(int minute, DayTime start, DayTime end) {
    const int from = start.minuteOfDay();
    const int to = end.minuteOfDay();
    // Example: for 22:00 to 06:00, from is 1320 and to is 360; minute 30 is inside the window and
    // minute 600 is not.
    if (to < from)
        return minute >= from || minute < to;
    return from <= minute && minute < to;
}

PeriodKind periodKind(const MeasurementPlan& plan, MinuteStamp stamp) {
    const int minute = minuteOfDay(stamp);
    if (plan.specialOn && inTimeWindow(minute, plan.specialStart, plan.specialEnd))
        return PeriodKind::Special;
    if (inTimeWindow(minute, plan.awakeStart, plan.asleepStart))
        return PeriodKind::Awake;
    return PeriodKind::Asleep;
}

std::vector<MinuteStamp> measurementTimes(const MeasurementPlan& plan) {
    std::vector<MinuteStamp> times;
    if (!plan.present)
        return times;
    const MinuteStamp end = plan.start + 60 * plan.hours;
    MinuteStamp t = plan.start;
    PeriodKind kind = periodKind(plan, t);
    while (times.size() < kMaxMeasurementTimes && t <= end) {
        const int interval = intervalOf(plan, kind);
        // A zero interval measures nothing in that period; t advances one minute so the period is
        // checked again at the next minute.
        if (interval <= 0) {
            ++t;
        } else {
            times.push_back(t);
            const MinuteStamp due = t + interval;
            do {
                ++t;
            } while (t < due && periodKind(plan, t) == kind);
        }
        kind = periodKind(plan, t);
    }
    return times;
}

} // namespace diurna
