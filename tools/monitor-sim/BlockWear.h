#pragma once

#include "MonitorState.h"
#include "device/records/MinuteStamp.h"
#include "frame/Expected.h"

#include <optional>

namespace diurna::sim {

// Fills a programmed block-family memory as a monitor worn through the whole examination would:
// a measurement at every planned time (awake and asleep levels), a few failed ones with an event
// code, a few that failed with an error code in turn 2 to 7 (the period marks 2 and 3 among
// them), one where nothing was measured, and after the plan the patient's own records: a manual
// measurement, an event mark and a failed manual measurement. With `until`, only what lies
// before it is measured and later times stay as programmed; wearing again gives the same values.
// With `errorCode`, every failure with an error code carries that one instead (a code the office
// program may not know). Returns the planned entries filled.
Expected<int> wearBlockMemory(MonitorState& state, unsigned seed,
                              std::optional<MinuteStamp> until = std::nullopt,
                              std::optional<uint8_t> errorCode = std::nullopt);

} // namespace diurna::sim
