#pragma once

#include "device/records/DayTime.h"

namespace diurna {

class TDMVesp;

// The patient's period times and the number of the patient's last examination (the row of
// MerTerv), as the next protocol set-up starts from them.
struct PeriodTimes {
    DayTime awakeStart{6, 0};
    DayTime asleepStart{22, 0};
    DayTime specialStart{6, 0};
    DayTime specialEnd{10, 0};
    int lastNumber = 0;

    friend bool operator==(const PeriodTimes&, const PeriodTimes&) = default;
};

// The patient's row, created with the defaults (06:00, 22:00, 06:00, 10:00, number 0) on first
// use; an empty time reads as its default.
PeriodTimes periodTimesOf(TDMVesp& db, int betegAz);

} // namespace diurna
