#pragma once

#include "analysis/DayPeriods.h"

#include <optional>
#include <vector>

namespace diurna {

// A valid reading the monitor took by its schedule, with its period by the day-period switches.
struct ScheduledReading {
    double time = 0; // day count, wall clock
    int sys = 0;
    int dia = 0;
    int pulse = 0;
    bool awake = true;
};

// From the first to the last reading the monitor attempted, failed ones included (day counts).
struct RecordingSpan {
    double first = 0;
    double last = 0;
};

// One office reading of the patient: the day count of its date and time, and its pressures.
struct OfficeReading {
    double time = 0;
    int sys = 0;
    int dia = 0;
};

// Everything the interpretation of one whole examination reads.
struct InterpretationInput {
    int examination = 0;
    std::vector<ScheduledReading> readings; // in time order
    DayPeriods switches;
    std::optional<RecordingSpan> recording; // nullopt when nothing was attempted
    int expected = 0;
    std::vector<OfficeReading> office; // the ones that belong to this examination
    bool treated = false;
};

} // namespace diurna
