#pragma once

#include <QString>

namespace diurna {

// The clock offset from UTC (seconds) that every time of one examination is written with: the
// local offset in force when the monitor was programmed. The monitor's clock is set once and keeps
// that offset through a daylight-saving change, so its readings after the change are still on
// the old offset; converting each one through the local zone would move them by an hour (or make
// 02:30 of a spring-forward night impossible). `programmedAt` is a wall-clock day count; 0 means
// "not known", and `fallback` (the first reading) stands in for it.
int examinationUtcOffset(double programmedAt, double fallback);

// A wall-clock day count with that offset: "2025-03-30T02:30:00+01:00".
QString isoDateTime(double dayCount, int offsetSeconds);

} // namespace diurna
