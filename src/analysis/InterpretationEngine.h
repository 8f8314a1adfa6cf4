#pragma once

#include "analysis/AnalysisSeries.h"
#include "analysis/Interpretation.h"
#include "analysis/InterpretationInput.h"

namespace diurna {

// The valid readings of the whole series (the analysis range is not looked at) that the monitor
// took by its schedule, with their period from the day-period switches. Manual readings stay
// out. Without a switch table the stored awake flag stands.
std::vector<ScheduledReading> scheduledReadings(const AnalysisSeries& series,
                                                const DayPeriods& switches);

// The guideline interpretation of one examination.
Interpretation interpret(const InterpretationInput& input, Guideline guideline);

// Ambulatory hypertension by period as one class; nullopt while a period is unknown and none is
// high.
std::optional<AmbulatoryClass> ambulatoryClass(const HypertensionFindings& findings);

} // namespace diurna
