#pragma once

#include "device/ProgramRequest.h"
#include "device/ProgramResult.h"
#include "device/TransferContext.h"

namespace diurna {

// Programs a hex-family monitor. Both kinds first read the monitor's own inflation time factor.
// Settings only: the settings page, the examination key read back, the clock when asked (the
// gauge over 4 steps). Full: command mode, the clock, the header, the counts and the planned
// times in bulk (the gauge over the pages written and two steps before them). Every group of
// exchanges ends with "KI" "KI".
ProgramResult programHexMonitor(TransferContext& context, const ProgramRequest& request);

} // namespace diurna
