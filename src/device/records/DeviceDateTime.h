#pragma once

namespace diurna {

// A calendar time as the monitors count it (local wall-clock time, whole seconds).
struct DeviceDateTime {
    int year = 1980;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const DeviceDateTime&, const DeviceDateTime&) = default;
};

} // namespace diurna
