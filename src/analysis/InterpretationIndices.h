#pragma once

#include "analysis/Guideline.h"
#include "analysis/Interpretation.h"
#include "analysis/InterpretationInput.h"
#include "analysis/RecordingPeriods.h"
#include "analysis/WholeMean.h"

#include <optional>
#include <span>

namespace diurna {

// The indices of the guideline interpretation, one small function each. Every one answers
// nullopt ("not enough data") when its inputs are missing and never divides by zero.

// Sample standard deviation (n - 1) around the unrounded mean; needs two values.
std::optional<double> sampleSd(std::span<const double> values);

// Time-weighted 24-h mean: awake and asleep means weighted by their hours (Octavio et al.,
// J Hypertens 2010).
std::optional<double> weightedMean(std::optional<double> awake, std::optional<double> asleep,
                                   const std::optional<PeriodHours>& hours);

// Weighted 24-h SD: awake and asleep SDs weighted by their hours (Bilo et al., J Hypertens 2007).
std::optional<double> weightedSd(std::optional<double> sdAwake, std::optional<double> sdAsleep,
                                 const std::optional<PeriodHours>& hours);

// Average real variability: sum of w_k |x(k+1) - x(k)| / sum of w_k, w_k the time between
// successive readings (Mena et al., J Hypertens 2005). Times are day counts.
std::optional<double> averageRealVariability(std::span<const double> times,
                                             std::span<const double> values);

// Coefficient of variation: SD / mean, per cent.
std::optional<double> coefficientOfVariation(std::optional<double> sd, std::optional<double> mean);

// Ambulatory arterial stiffness index: 1 - the least-squares slope of diastolic on systolic
// (Li et al., Hypertension 2006; Dolan et al., Hypertension 2006).
std::optional<double> arterialStiffnessIndex(std::span<const double> sys,
                                             std::span<const double> dia);

// Night-to-day ratio of the means, asleep / awake (ESH 2023).
std::optional<double> dippingRatio(const WholeMean& asleep, const WholeMean& awake);

// Night-time fall, (awake - asleep) / awake, per cent (ESH 2023).
std::optional<double> nightFallPercent(const WholeMean& asleep, const WholeMean& awake);

// Dipping class of the systolic night-to-day ratio: <= 0.8 extreme dipper, <= 0.9 dipper,
// <= 1.0 non-dipper, above reverse dipper (ESH 2023).
std::optional<DippingClass> dippingClass(std::optional<double> sysRatio);

// Sleep-trough morning surge: mean systolic of the 2 h after waking minus the mean of the lowest
// asleep systolic reading of the night and the readings just before and after it (Kario et al.,
// Circulation 2003).
std::optional<double> sleepTroughSurge(std::span<const ScheduledReading> readings,
                                       const std::optional<Night>& night);

// Pre-waking morning surge: mean systolic of the 2 h after waking minus that of the 2 h before
// (Kario et al., Circulation 2003).
std::optional<double> preWakingSurge(std::span<const ScheduledReading> readings,
                                     const std::optional<Night>& night);

// Hypertension by a limit pair: the systolic mean reaches its limit or the diastolic one does
// (ESH 2023, ACC/AHA 2017); nullopt without readings.
std::optional<bool> isHigh(const WholeMean& sys, const WholeMean& dia, PressureLimit limit);

// Isolated nocturnal hypertension: asleep high while awake is not (ESH 2023).
std::optional<bool> isolatedNocturnal(std::optional<bool> asleepHigh,
                                      std::optional<bool> awakeHigh);

// Isolated systolic hypertension, an office definition: systolic at or above the office limit
// with diastolic below it (ESH 2023 140 and < 90; ACC/AHA 2017 130 and < 80).
std::optional<bool> officeIsolatedSystolic(const WholeMean& sys, const WholeMean& dia,
                                           PressureLimit office);

// White-coat, masked and sustained hypertension, or normotension; for a treated patient
// controlled and the three uncontrolled forms (ESH 2023; ACC/AHA 2017).
std::optional<OfficePhenotype> officePhenotype(std::optional<bool> officeHigh,
                                               std::optional<bool> ambulatoryHigh, bool treated);

// Recording quality: at least 70 % of the expected readings valid, at least 20 valid awake and
// 7 valid asleep readings (ESH 2023); the reasons name each condition that fails.
RecordingQuality recordingQuality(int expected, int awakeValid, int asleepValid);

} // namespace diurna
