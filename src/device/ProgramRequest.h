#pragma once

#include "device/ComputerClock.h"
#include "device/MonitorSettings.h"
#include "device/records/DeviceDateTime.h"
#include "device/records/ExamRecord.h"
#include "device/records/IdentificationRecord.h"
#include "device/records/MinuteStamp.h"

#include <functional>
#include <vector>

namespace diurna {

// What a programming sends: the examination, the identification, the measurement times in
// ascending order, the monitor settings and the computer's clock for the monitor.
struct ProgramRequest {
    ExamRecord exam;
    IdentificationRecord identification;
    std::vector<MinuteStamp> stamps;
    // The patient's cuff and inflation settings (full programming) or those of the settings
    // window (settings only); the block family has no place for them.
    MonitorSettings monitorSettings;
    // Settings only: no examination is sent; the clock only when `setClock` is set.
    bool settingsOnly = false;
    bool setClock = false;
    // Read at the moment the clock is sent.
    std::function<DeviceDateTime()> computerClock = localComputerTime;
};

} // namespace diurna
