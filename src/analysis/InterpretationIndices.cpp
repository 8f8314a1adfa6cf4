/*
 * Holds the arithmetic of the interpretation: means, spreads, variability, stiffness, dipping,
 * morning surges, thresholds and recording quality. The functions return nullopt when inputs are
 * too few or a divisor would be zero, and interpret carries these up as "not enough data". Times
 * are day counts, so durations are fractions of a day. The dipping and quality tests work on
 * whole-number sums, so boundary values compare exactly.
 */
#include "analysis/InterpretationIndices.h"

#include "analysis/AnalysisSeries.h"

#include <algorithm>
#include <cmath>

namespace diurna {
namespace {

// Two hours as a fraction of a day, the unit of reading times.
constexpr double kTwoHours = 2.0 / 24;
// The fewest valid awake and asleep readings, and the lowest valid share in per cent, that a
// sufficient recording may have.
constexpr int kLeastAwake = 20;
constexpr int kLeastAsleep = 7;
constexpr int kLeastValidPercent = 70;

// A plain arithmetic mean, nullopt for no values, so callers that have checked the size
// dereference it directly.
std::optional<double> mean(std::span<const double> values) {
    if (values.empty())
        return std::nullopt;
    double sum = 0;
    for (double v : values)
        sum += v;
    return sum / static_cast<double>(values.size());
}

// The awake and asleep values weighted by their hours.
std::optional<double> hoursWeighted(std::optional<double> awake, std::optional<double> asleep,
                                    const std::optional<PeriodHours>& hours) {
    // Needs both values, known hours and a positive total. E.g. 130 over 16 h awake and 110 over 8
    // h asleep give (2080 + 880) / 24 = 123.33.
    if (!awake || !asleep || !hours || hours->awake + hours->asleep <= 0)
        return std::nullopt;
    return (*awake * hours->awake + *asleep * hours->asleep) / (hours->awake + hours->asleep);
}

// The mean systolic value of the readings with from <= time < to; a reading within
// kSameMomentDays of a bound lies on it.
std::optional<double> meanSysBetween(std::span<const ScheduledReading> readings, double from,
                                     double to) {
    // Both bounds are moved back by kSameMomentDays. A reading just before from counts as at from
    // and is kept; one just before to counts as at to and is left out.
    WholeMean sys;
    for (const ScheduledReading& r : readings)
        if (r.time >= from - kSameMomentDays && r.time < to - kSameMomentDays)
            sys.add(r.sys);
    return sys.value();
}

std::optional<double> difference(std::optional<double> a, std::optional<double> b) {
    if (!a || !b)
        return std::nullopt;
    return *a - *b;
}

} // namespace

// Sample SD with n - 1; fewer than two values give nullopt. E.g. for 120 and 130 the mean is 125,
// the squares sum to 50, and sqrt(50 / 1) = 7.07.
std::optional<double> sampleSd(std::span<const double> values) {
    if (values.size() < 2)
        return std::nullopt;
    const double m = *mean(values);
    double squares = 0;
    for (double v : values)
        squares += (v - m) * (v - m);
    return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

std::optional<double> weightedMean(std::optional<double> awake, std::optional<double> asleep,
                                   const std::optional<PeriodHours>& hours) {
    return hoursWeighted(awake, asleep, hours);
}

// Averages the two SDs themselves by hours, not their variances.
std::optional<double> weightedSd(std::optional<double> sdAwake, std::optional<double> sdAsleep,
                                 const std::optional<PeriodHours>& hours) {
    return hoursWeighted(sdAwake, sdAsleep, hours);
}

// The mean absolute step between consecutive values, each weighted by the time between them;
// entries past the shorter span are ignored. E.g. 120, 130 and 125 at 0, 30 and 90 minutes give
// (30 × 10 + 60 × 5) / 90 = 6.67. A single reading, or no positive total time, gives nullopt.
std::optional<double> averageRealVariability(std::span<const double> times,
                                             std::span<const double> values) {
    const size_t n = std::min(times.size(), values.size());
    double weights = 0;
    double weighted = 0;
    for (size_t k = 0; k + 1 < n; ++k) {
        // Whole milliseconds, the resolution the times are kept to, so that the noise of
        // subtracting large day counts stays out of the weights.
        const double w = std::round((times[k + 1] - times[k]) * 86'400'000);
        weights += w;
        weighted += w * std::abs(values[k + 1] - values[k]);
    }
    if (weights <= 0)
        return std::nullopt;
    return weighted / weights;
}

// Per cent of the mean; a zero mean gives nullopt rather than dividing by zero.
std::optional<double> coefficientOfVariation(std::optional<double> sd, std::optional<double> mean) {
    if (!sd || !mean || *mean == 0)
        return std::nullopt;
    return *sd / *mean * 100;
}

// One minus the least-squares slope of diastolic on systolic over paired readings. E.g. sys 120,
// 140 with dia 80, 90 give sxy 100 and sxx 200, so the slope is 0.5 and the AASI 0.5. Systolic
// values that are all equal make sxx zero and give nullopt.
std::optional<double> arterialStiffnessIndex(std::span<const double> sys,
                                             std::span<const double> dia) {
    const size_t n = std::min(sys.size(), dia.size());
    if (n < 2)
        return std::nullopt;
    const double meanSys = *mean(sys.first(n));
    const double meanDia = *mean(dia.first(n));
    double sxy = 0;
    double sxx = 0;
    for (size_t k = 0; k < n; ++k) {
        sxy += (sys[k] - meanSys) * (dia[k] - meanDia);
        sxx += (sys[k] - meanSys) * (sys[k] - meanSys);
    }
    if (sxx <= 0)
        return std::nullopt;
    return 1 - sxy / sxx;
}

// Both take one quotient of whole numbers, so a ratio that is exactly 0.9 is the double 0.9.
std::optional<double> dippingRatio(const WholeMean& asleep, const WholeMean& awake) {
    // Cross-multiplies the integer sums so the ratio of the two means is a single division. E.g.
    // asleep 330 over 3 readings and awake 1200 over 10 give 3300 / 3600 = 0.917. An empty period
    // or a non-positive awake sum gives nullopt.
    if (asleep.isEmpty() || awake.isEmpty() || awake.sum <= 0)
        return std::nullopt;
    return static_cast<double>(asleep.sum * awake.count) /
           static_cast<double>(awake.sum * asleep.count);
}

// Uses the same cross-multiplied form, equal to 100 × (1 − ratio): the example above gives 100 ×
// 300 / 3600 = 8.33 per cent. A negative result means the asleep mean is higher.
std::optional<double> nightFallPercent(const WholeMean& asleep, const WholeMean& awake) {
    if (asleep.isEmpty() || awake.isEmpty() || awake.sum <= 0)
        return std::nullopt;
    const qint64 denominator = awake.sum * asleep.count;
    return static_cast<double>(100 * (denominator - asleep.sum * awake.count)) /
           static_cast<double>(denominator);
}

// Upper bounds are inclusive: 0.8 is ExtremeDipper, 0.9 Dipper and 1.0 NonDipper, and anything
// above is ReverseDipper.
std::optional<DippingClass> dippingClass(std::optional<double> sysRatio) {
    if (!sysRatio)
        return std::nullopt;
    if (*sysRatio <= 0.8)
        return DippingClass::ExtremeDipper;
    if (*sysRatio <= 0.9)
        return DippingClass::Dipper;
    if (*sysRatio <= 1.0)
        return DippingClass::NonDipper;
    return DippingClass::ReverseDipper;
}

// Finds the lowest systolic asleep reading inside the night, keeping the earliest on a tie. The
// trough is its mean with the readings just before and after it by index, whatever their period.
// The surge is the mean systolic of the two hours after waking minus that trough.
std::optional<double> sleepTroughSurge(std::span<const ScheduledReading> readings,
                                       const std::optional<Night>& night) {
    if (!night)
        return std::nullopt;
    std::optional<size_t> lowest;
    for (size_t k = 0; k < readings.size(); ++k) {
        const ScheduledReading& r = readings[k];
        const bool inNight =
            r.time >= night->start - kSameMomentDays && r.time < night->waking - kSameMomentDays;
        if (inNight && !r.awake && (!lowest || r.sys < readings[*lowest].sys))
            lowest = k;
    }
    // A lowest reading that is first or last in the list has no neighbour on one side, so there is
    // no surge.
    if (!lowest || *lowest == 0 || *lowest + 1 >= readings.size())
        return std::nullopt;
    const double trough =
        (readings[*lowest - 1].sys + readings[*lowest].sys + readings[*lowest + 1].sys) / 3.0;
    return difference(meanSysBetween(readings, night->waking, night->waking + kTwoHours), trough);
}

// Two hours after waking minus the two hours before it; nullopt when either window holds no
// reading.
std::optional<double> preWakingSurge(std::span<const ScheduledReading> readings,
                                     const std::optional<Night>& night) {
    if (!night)
        return std::nullopt;
    return difference(meanSysBetween(readings, night->waking, night->waking + kTwoHours),
                      meanSysBetween(readings, night->waking - kTwoHours, night->waking));
}

// nullopt unless both means have readings. The result is high when either the systolic or the
// diastolic mean reaches its limit, as reaches decides.
std::optional<bool> isHigh(const WholeMean& sys, const WholeMean& dia, PressureLimit limit) {
    if (sys.isEmpty() || dia.isEmpty())
        return std::nullopt;
    return sys.reaches(limit.sys) || dia.reaches(limit.dia);
}

// Known only when both periods are known.
std::optional<bool> isolatedNocturnal(std::optional<bool> asleepHigh,
                                      std::optional<bool> awakeHigh) {
    if (!asleepHigh || !awakeHigh)
        return std::nullopt;
    return *asleepHigh && !*awakeHigh;
}

// Systolic reaches the office limit while diastolic does not; nullopt without office readings.
std::optional<bool> officeIsolatedSystolic(const WholeMean& sys, const WholeMean& dia,
                                           PressureLimit office) {
    if (sys.isEmpty() || dia.isEmpty())
        return std::nullopt;
    return sys.reaches(office.sys) && !dia.reaches(office.dia);
}

// Both high gives Sustained, office only gives WhiteCoat, ambulatory only gives Masked, and
// neither gives Normotension. A treated patient gets the Uncontrolled forms, and Controlled in
// place of Normotension.
std::optional<OfficePhenotype> officePhenotype(std::optional<bool> officeHigh,
                                               std::optional<bool> ambulatoryHigh, bool treated) {
    if (!officeHigh || !ambulatoryHigh)
        return std::nullopt;
    if (*officeHigh && *ambulatoryHigh)
        return treated ? OfficePhenotype::SustainedUncontrolled : OfficePhenotype::Sustained;
    if (*officeHigh)
        return treated ? OfficePhenotype::WhiteCoatUncontrolled : OfficePhenotype::WhiteCoat;
    if (*ambulatoryHigh)
        return treated ? OfficePhenotype::MaskedUncontrolled : OfficePhenotype::Masked;
    return treated ? OfficePhenotype::Controlled : OfficePhenotype::Normotension;
}

// Negative counts are clamped to zero, and valid is the sum of the two period counts.
RecordingQuality recordingQuality(int expected, int awakeValid, int asleepValid) {
    RecordingQuality q;
    q.expected = std::max(0, expected);
    q.awakeValid = std::max(0, awakeValid);
    q.asleepValid = std::max(0, asleepValid);
    q.valid = q.awakeValid + q.asleepValid;
    if (q.expected > 0)
        q.validShare = 100.0 * q.valid / q.expected;
    // No valid reading ends the check with this single reason, so the other tests add nothing.
    if (q.valid == 0) {
        q.reasons.push_back(QualityReason::NoValidReadings);
        return q;
    }
    // A single reading is flagged, but the other tests still run, so it always comes with a period
    // reason too. For the share, 49 valid of 70 expected gives 4900 against 4900, which is not
    // below, so there is no LowValidShare. With nothing expected, that test never adds its reason.
    if (q.valid == 1)
        q.reasons.push_back(QualityReason::SingleReading);
    // Whole numbers again: 70 % is reached exactly, never by a rounded share.
    if (static_cast<qint64>(q.valid) * 100 < static_cast<qint64>(kLeastValidPercent) * q.expected)
        q.reasons.push_back(QualityReason::LowValidShare);
    // Each period adds at most one reason: either none valid, or fewer than its least count.
    if (q.awakeValid == 0)
        q.reasons.push_back(QualityReason::NoAwakeReadings);
    else if (q.awakeValid < kLeastAwake)
        q.reasons.push_back(QualityReason::FewAwakeReadings);
    if (q.asleepValid == 0)
        q.reasons.push_back(QualityReason::NoAsleepReadings);
    else if (q.asleepValid < kLeastAsleep)
        q.reasons.push_back(QualityReason::FewAsleepReadings);
    // Sufficient exactly when no reason was added.
    q.sufficient = q.reasons.empty();
    return q;
}

} // namespace diurna
