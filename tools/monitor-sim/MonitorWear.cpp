#include "MonitorWear.h"

#include "BlockWear.h"
#include "HexWear.h"

namespace diurna::sim {

Expected<int> wearMemory(MonitorState& state, unsigned seed, std::optional<MinuteStamp> until,
                         std::optional<uint8_t> errorCode) {
    if (state.family == QLatin1String("hex"))
        return wearHexMemory(state, seed, until);
    return wearBlockMemory(state, seed, until, errorCode);
}

} // namespace diurna::sim
