#include "examinations/WallClockStamp.h"

#include "frame/WallClock.h"

#include <cmath>

namespace diurna {

MinuteStamp stampOfWallClock(const QDateTime& wallClock) {
    const QDate date = wallClock.date();
    const QTime time = wallClock.time();
    return minuteStamp(date.year(), date.month(), date.day(), time.hour(), time.minute());
}

QDateTime wallClockOfStamp(MinuteStamp stamp) {
    const DeviceDateTime t = splitStamp(stamp);
    return wallClock(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute));
}

double dayCountOfDayTime(DayTime time) {
    return time.minuteOfDay() / static_cast<double>(kMinutesPerDay);
}

DayTime dayTimeOfDayCount(double dayCount) {
    const double fraction = dayCount - std::floor(dayCount);
    const int minute = static_cast<int>(std::lround(fraction * kMinutesPerDay)) % kMinutesPerDay;
    return DayTime{static_cast<uint8_t>(minute / 60), static_cast<uint8_t>(minute % 60)};
}

QDateTime onDay(const QDate& date, DayTime time) {
    return wallClock(date, QTime(time.hour, time.minute));
}

} // namespace diurna
