#pragma once

#include "analysis/InterpretationInput.h"
#include "examinations/MeasurementPlan.h"

#include <vector>

namespace diurna {

// The times the schedule planned (day counts): the programming's measurement-time rule laid on
// the examination's wall-clock start. The plan's own start is not read.
std::vector<double> plannedTimes(const MeasurementPlan& plan, double start);

// How many of the times lie within the recording, its ends included.
int countWithin(const std::vector<double>& times, const RecordingSpan& recording);

} // namespace diurna
