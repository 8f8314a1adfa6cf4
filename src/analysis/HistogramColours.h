#pragma once

#include "analysis/AnalysisPeriod.h"
#include "analysis/Histogram.h"

#include <QColor>

namespace diurna {

// The pressure ramp runs from dark green (index 0) through yellow (9) to dark red (16); the
// pulse ramp from dark green (0) to yellow (6).
inline constexpr int kPressureRampSize = 17;
inline constexpr int kPulseRampSize = 7;
QColor pressureRamp(int index);
QColor pulseRamp(int index);

// How far the pressure ramp is moved for a quantity and period, so that its yellow falls on the
// bin where a physician starts to look twice (120-129 systolic over all data, 130-139 awake).
int pressureRampShift(HistogramQuantity quantity, AnalysisPeriod period);

// The ramp index of bin k (lower limit 10k).
int histogramRampIndex(HistogramQuantity quantity, AnalysisPeriod period, int k);

// The colour of the bar of bin k.
QColor histogramBarColour(HistogramQuantity quantity, AnalysisPeriod period, int k);

} // namespace diurna
