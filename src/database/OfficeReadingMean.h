#pragma once

namespace diurna {

// The mean of a patient's office readings of one day (rendintvernyomas).
struct OfficeReadingMean {
    double systole = 0;
    double diastole = 0;
    double pulse = 0;
    int count = 0;
};

} // namespace diurna
