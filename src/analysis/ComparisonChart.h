#pragma once

#include "analysis/ExaminationComparison.h"
#include "analysis/chart/Chart.h"

#include <vector>

namespace diurna {

struct Session;

// The means of the patient's examinations over their dates: systolic in red, diastolic in blue,
// the 24-hour means joined by lines, the awake means as squares and the asleep ones as
// triangles, with a legend above the plot. An examination without a mean adds no point to its
// series (never a zero). The same chart shows in the side-by-side window and prints on its page.
Chart comparisonChart(const std::vector<ComparisonRow>& rows, const Session& session);

} // namespace diurna
