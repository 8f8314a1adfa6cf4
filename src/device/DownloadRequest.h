#pragma once

#include "device/ComputerClock.h"
#include "device/records/DeviceDateTime.h"

#include <functional>

namespace diurna {

struct DownloadRequest {
    // The computer's clock, for the families that set the monitor's clock on a download; read at
    // the moment it is sent.
    std::function<DeviceDateTime()> computerClock = localComputerTime;
};

} // namespace diurna
