#pragma once

#include "examinations/MeasurementPlan.h"
#include "examinations/PeriodKind.h"

#include <vector>

namespace diurna {

// At most this many measurement times come from one plan.
inline constexpr size_t kMaxMeasurementTimes = 400;

// Whether minute-of-day `minute` lies in [start, end); a window whose end is earlier than its
// start spans midnight. Equal start and end make an empty window.
bool inTimeWindow(int minute, DayTime start, DayTime end);

// Special when the special period is on and the time is in its window, else awake in the
// awake window (awake start to asleep start), else asleep.
PeriodKind periodKind(const MeasurementPlan& plan, MinuteStamp stamp);

// The measurement times of a plan, ascending, from its start to start + length (inclusive), at
// most 400. A period change measures at once, at the new period's first minute.
std::vector<MinuteStamp> measurementTimes(const MeasurementPlan& plan);

} // namespace diurna
