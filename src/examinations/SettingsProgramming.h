#pragma once

#include "device/MonitorSettings.h"
#include "device/ProgramRequest.h"

namespace diurna {

// The settings-only programming of the settings window: no examination, only the monitor
// settings (the hex family keeps them; the block family has no place for them) and, when asked,
// the computer's clock. The inflation time factor stays the monitor's own unless the settings
// carry a multiplier.
ProgramRequest settingsOnlyRequest(const MonitorSettings& settings, bool setClock);

} // namespace diurna
