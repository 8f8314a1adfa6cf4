#pragma once

namespace diurna {

// One office blood-pressure reading, or the means of a patient's readings: mmHg and beats per
// minute.
struct OfficeReadingValues {
    int systole = 0;
    int diastole = 0;
    int pulse = 0;

    bool operator==(const OfficeReadingValues&) const = default;
};

} // namespace diurna
