#pragma once

#include "MonitorState.h"
#include "device/records/MinuteStamp.h"
#include "frame/Expected.h"

#include <optional>

namespace diurna::sim {

// Fills a programmed hex-family memory as a monitor worn through the examination would: a
// reading at every planned time (awake and asleep levels, now and then with a noise mark), a few
// failed ones with an event code, one where nothing was measured, and the monitor's own items in
// the backward part: a manual measurement, an event mark, a failed manual measurement and the
// monitor's error codes 2, 3 and 4 (a failure and the two period marks). With
// `until`, only what lies before it is measured; wearing again gives the same values. Returns
// the planned items filled.
Expected<int> wearHexMemory(MonitorState& state, unsigned seed,
                            std::optional<MinuteStamp> until = std::nullopt);

} // namespace diurna::sim
