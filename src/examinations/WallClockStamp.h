#pragma once

#include "device/records/DayTime.h"
#include "device/records/MinuteStamp.h"

#include <QDateTime>

namespace diurna {

// Between the minute stamps of the monitor and the wall-clock date-times the database keeps
// (frame/WallClock.h); seconds are dropped on the way to a stamp.
MinuteStamp stampOfWallClock(const QDateTime& wallClock);
QDateTime wallClockOfStamp(MinuteStamp stamp);

// A time of day as a date-time column keeps it: the fraction of a day after the origin.
double dayCountOfDayTime(DayTime time);
// The time of day of a day count, to the nearest minute (its date is ignored).
DayTime dayTimeOfDayCount(double dayCount);
// The wall-clock date-time of `time` on `date`.
QDateTime onDay(const QDate& date, DayTime time);

} // namespace diurna
