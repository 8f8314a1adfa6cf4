#include "device/MonitorSettings.h"

#include <algorithm>
#include <cmath>

namespace diurna {

uint8_t pressureLimitCode(int pressureLimit) {
    const int limit = std::clamp(pressureLimit, MonitorSettings::kLowestPressureLimit,
                                 MonitorSettings::kHighestPressureLimit);
    return static_cast<uint8_t>(limit - MonitorSettings::kLowestPressureLimit);
}

uint8_t inflationFactorCode(double multiplier) {
    const double held = std::clamp(multiplier, 0.1, 10.1);
    return static_cast<uint8_t>(std::lround((held - 0.1) / 0.05));
}

} // namespace diurna
