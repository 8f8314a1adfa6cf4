#include "analysis/HistogramColours.h"

#include <algorithm>
#include <array>

namespace diurna {
namespace {

constexpr std::array<QRgb, kPressureRampSize> kPressure{
    0x003200, 0x006400, 0x009600, 0x00C800, 0x00FF00, 0x32FF00, 0x64FF00, 0x96FF00, 0xC8FF00,
    0xFFFF00, 0xFFEB00, 0xFFC800, 0xFF8200, 0xFF0000, 0xC80000, 0x8C0000, 0x640000};
constexpr std::array<QRgb, kPulseRampSize> kPulse{0x006400, 0x009600, 0x00C800, 0x14FF00,
                                                  0x5AFF00, 0xB4FF00, 0xFFFF00};

// Rows systolic, diastolic, MAP; columns all data, awake, asleep, special.
constexpr int kShift[3][4] = {{1, 0, 2, 0}, {5, 5, 6, 0}, {2, 2, 3, 0}};

template <size_t N> QColor rampColour(const std::array<QRgb, N>& ramp, int index) {
    const int last = static_cast<int>(N) - 1;
    return QColor(ramp[static_cast<size_t>(std::clamp(index, 0, last))]);
}

} // namespace

QColor pressureRamp(int index) {
    return rampColour(kPressure, index);
}

QColor pulseRamp(int index) {
    return rampColour(kPulse, index);
}

int pressureRampShift(HistogramQuantity quantity, AnalysisPeriod period) {
    const int row = std::clamp(static_cast<int>(quantity), 0, 2);
    const int column = std::clamp(static_cast<int>(period), 0, 3);
    return kShift[row][column];
}

int histogramRampIndex(HistogramQuantity quantity, AnalysisPeriod period, int k) {
    if (quantity == HistogramQuantity::Pulse) {
        if (k < 5)
            return 0;
        if (k > 10)
            return kPulseRampSize - 1;
        return k - 4;
    }
    const int s = pressureRampShift(quantity, period);
    if (k < 5 - s)
        return 0;
    if (k > 20 - s)
        return kPressureRampSize - 1;
    return k - 4 + s;
}

QColor histogramBarColour(HistogramQuantity quantity, AnalysisPeriod period, int k) {
    const int index = histogramRampIndex(quantity, period, k);
    return quantity == HistogramQuantity::Pulse ? pulseRamp(index) : pressureRamp(index);
}

} // namespace diurna
