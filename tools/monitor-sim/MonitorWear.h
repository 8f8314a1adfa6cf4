#pragma once

#include "MonitorState.h"
#include "device/records/MinuteStamp.h"
#include "frame/Expected.h"

#include <optional>

namespace diurna::sim {

// Wears the monitor of the state's family (block or hex); see wearBlockMemory and wearHexMemory
// (`errorCode` is the block family's only).
Expected<int> wearMemory(MonitorState& state, unsigned seed,
                         std::optional<MinuteStamp> until = std::nullopt,
                         std::optional<uint8_t> errorCode = std::nullopt);

} // namespace diurna::sim
