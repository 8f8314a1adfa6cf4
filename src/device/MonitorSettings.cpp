#include "device/MonitorSettings.h"

#include <algorithm>

namespace diurna {

uint8_t pressureLimitCode(int pressureLimit) {
    const int limit = std::clamp(pressureLimit, MonitorSettings::kLowestPressureLimit,
                                 MonitorSettings::kHighestPressureLimit);
    return static_cast<uint8_t>(limit - MonitorSettings::kLowestPressureLimit);
}

} // namespace diurna
