#pragma once

#include "device/records/DayTime.h"
#include "device/records/MinuteStamp.h"
#include "device/records/PlanRecord.h"

namespace diurna {

// A measurement protocol: when the examination starts and how long it lasts, where the awake,
// asleep and optional special periods lie, and the interval in each (minutes; 0 measures not at
// all in that period).
struct MeasurementPlan {
    bool present = true;
    MinuteStamp start = 0;
    int hours = 24;
    DayTime awakeStart{6, 0};
    DayTime asleepStart{22, 0};
    bool specialOn = false;
    DayTime specialStart;
    DayTime specialEnd;
    int awakeInterval = 15;
    int asleepInterval = 30;
    int specialInterval = 0;

    // The plan record as the programming sends it (mode flag 1 set, pressure index 4).
    PlanRecord toRecord() const;
    static MeasurementPlan fromRecord(const PlanRecord& record);

    friend bool operator==(const MeasurementPlan&, const MeasurementPlan&) = default;
};

} // namespace diurna
