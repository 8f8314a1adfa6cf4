#pragma once

#include "MonitorState.h"
#include "device/records/MinuteStamp.h"
#include "frame/Expected.h"

#include <optional>

namespace diurna::sim {

// Fills a programmed block-family memory as a monitor worn through the whole examination would:
// a measurement at every planned time (awake and asleep levels), a few failed ones with error
// codes, one where nothing was measured, and after the plan the patient's own records: a manual
// measurement, an event mark and a failed manual measurement. With `until`, only what lies
// before it is measured and later times stay as programmed; wearing again gives the same values.
// Returns the planned entries filled.
Expected<int> wearBlockMemory(MonitorState& state, unsigned seed,
                              std::optional<MinuteStamp> until = std::nullopt);

} // namespace diurna::sim
