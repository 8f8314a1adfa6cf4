#pragma once

#include "MonitorState.h"
#include "frame/Expected.h"

namespace diurna::sim {

// Fills a programmed block-family memory as a monitor worn through the whole examination would:
// a measurement at every planned time (awake and asleep levels), a few failed ones with error
// codes, one where nothing was measured, and after the plan the patient's own records: a manual
// measurement, an event mark and a failed manual measurement. Returns the planned entries
// filled.
Expected<int> wearBlockMemory(MonitorState& state, unsigned seed);

} // namespace diurna::sim
