#pragma once

#include "analysis/InterpretationInput.h"

#include <optional>

namespace diurna {

struct PeriodHours {
    double awake = 0;
    double asleep = 0;
};

// Hours awake and asleep: the time between the day-period switches within the recording. Needs
// at least one awake start and the sleep start after it.
std::optional<PeriodHours> periodHours(const DayPeriods& switches, const RecordingSpan& recording);

// An asleep period that ends with a switch to awake within the recording.
struct Night {
    double start = 0;  // the sleep start, or the recording's first reading when later
    double waking = 0; // the asleep -> awake switch
};

// The longest such period (the earliest of equals): its end is the waking time.
std::optional<Night> longestNight(const DayPeriods& switches, const RecordingSpan& recording);

} // namespace diurna
