#pragma once

#include "device/records/DeviceDateTime.h"

namespace diurna {

// The computer's local wall-clock time, as the monitors are set to it.
DeviceDateTime localComputerTime();

} // namespace diurna
