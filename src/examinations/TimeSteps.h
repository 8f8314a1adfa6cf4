#pragma once

#include "device/records/DayTime.h"

#include <QDateTime>

namespace diurna {

// How far ahead of the programming an examination starts at the earliest.
inline constexpr int kStartLeadMinutes = 4;

// The earliest start of an examination programmed at `now` (wall clock): four minutes later, on
// a whole minute, never less than four minutes away.
QDateTime earliestStart(const QDateTime& now);
// `start`, or the earliest start when `start` has fallen behind it.
QDateTime keptAhead(const QDateTime& start, const QDateTime& now);

// The time-of-day dialog's steps: the hour stops at 0 and 23; the minute runs round, and when
// it passes 59 to 0 the hour goes up by one (0 to 59: down by one).
DayTime stepHour(DayTime time, int steps);
DayTime stepMinute(DayTime time, int steps);

// `value` moved by `minutes` when the result stays within [lower, upper]; else `value` as it is.
QDateTime stepWithin(const QDateTime& value, qint64 minutes, const QDateTime& lower,
                     const QDateTime& upper);

} // namespace diurna
