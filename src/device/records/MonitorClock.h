#pragma once

#include "device/records/MinuteStamp.h"

namespace diurna {

// The monitor's clock as read at a download: a minute stamp and the seconds.
struct MonitorClock {
    MinuteStamp stamp = 0;
    int seconds = 0;
};

} // namespace diurna
