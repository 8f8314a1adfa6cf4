#pragma once

#include <cstdint>

namespace diurna {

// A clock time of day as the records carry it: one byte for the hour, one for the minute.
struct DayTime {
    uint8_t hour = 0;
    uint8_t minute = 0;

    int minuteOfDay() const { return hour * 60 + minute; }
    friend bool operator==(const DayTime&, const DayTime&) = default;
};

} // namespace diurna
