#pragma once

#include <QDate>
#include <QDateTime>

namespace diurna {

// Date-times are stored as a day count: whole days since 1899-12-30 00:00 plus the time of day
// as a fraction. The count is wall-clock time with no time zone, so a measurement taken in the
// hour a daylight-saving change skips or repeats keeps exactly the time the monitor recorded,
// and both engines compare and sort it the same way. 0 is the origin, which the program
// treats as "no date".
inline const QDate kDayCountOrigin{1899, 12, 30};

// The wall-clock date and time of `moment` (its time zone is ignored), to the millisecond.
// An invalid moment or day has no day count: DatabaseError.
double toDayCount(const QDateTime& moment);
double toDayCount(const QDate& day);
// The date-time of a day count, rounded to the millisecond, as a wall-clock value (WallClock.h):
// always valid, 02:30 of a spring-forward night included.
QDateTime fromDayCount(double dayCount);

} // namespace diurna
