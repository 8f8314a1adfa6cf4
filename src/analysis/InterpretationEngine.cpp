/*
 * Computes the guideline interpretation of one examination from its scheduled readings.
 * scheduledReadings first filters the series and fixes each reading's period. interpret then sorts
 * those readings into all, awake and asleep accumulators in one pass. It derives every index from
 * them, from the recording's hours and longest night, and from the office readings. The
 * hypertension findings must be filled before the office comparison, since the phenotype reads
 * them; ambulatoryClass later folds the same findings into one class.
 */
#include "analysis/InterpretationEngine.h"

#include "analysis/InterpretationIndices.h"

namespace diurna {
namespace {

// The sums of one period's readings, and their values in time order for the spreads.
struct PeriodReadings {
    // These are the running means of each quantity. interpret uses sys.count as the period's
    // reading count.
    WholeMean sys, dia, pulse, pulsePressure;
    // The raw values are kept in the order they were added, which is the input order, for the SD,
    // ARV and AASI. times lines up with them index by index.
    std::vector<double> sysValues, diaValues, times;

    void add(const ScheduledReading& r) {
        sys.add(r.sys);
        dia.add(r.dia);
        pulse.add(r.pulse);
        // Pulse pressure is taken per reading and then averaged, which equals the mean systolic
        // minus the mean diastolic.
        pulsePressure.add(r.sys - r.dia);
        sysValues.push_back(r.sys);
        diaValues.push_back(r.dia);
        times.push_back(r.time);
    }
    PeriodMeans means() const {
        return {sys.value(), dia.value(), pulse.value(), pulsePressure.value()};
    }
    // Each half is nullopt when the period has fewer than two readings.
    PressureValues sd() const { return {sampleSd(sysValues), sampleSd(diaValues)}; }
};

// Each quantity is weighted by hours on its own. A quantity missing in either period, or missing
// hours, gives nullopt for that quantity alone.
PeriodMeans weightedMeans(const PeriodMeans& awake, const PeriodMeans& asleep,
                          const std::optional<PeriodHours>& hours) {
    return {weightedMean(awake.sys, asleep.sys, hours), weightedMean(awake.dia, asleep.dia, hours),
            weightedMean(awake.pulse, asleep.pulse, hours),
            weightedMean(awake.pulsePressure, asleep.pulsePressure, hours)};
}

// High in any period; normal only when every period is known and normal.
std::optional<bool> highInAnyPeriod(const HypertensionFindings& h) {
    // A high period returns true at once, even when a later one is unknown. For example, {unknown,
    // false, true} gives true, while {unknown, false, false} gives nullopt.
    const std::optional<bool> periods[] = {h.twentyFourHours, h.awake, h.asleep};
    bool allKnown = true;
    for (const std::optional<bool>& p : periods) {
        if (p && *p)
            return true;
        allKnown = allKnown && p.has_value();
    }
    if (!allKnown)
        return std::nullopt;
    return false;
}

// readings counts the systolic office values. The phenotype stays nullopt when there is no office
// reading or the ambulatory side is unknown.
OfficeComparison compareOffice(const WholeMean& sys, const WholeMean& dia, bool treated,
                               const HypertensionFindings& h, Guideline guideline) {
    OfficeComparison office;
    office.readings = static_cast<int>(sys.count);
    office.sys = sys.value();
    office.dia = dia.value();
    office.treated = treated;
    // ESH 2023 sets the office reading against every ambulatory period, ACC/AHA 2017 against
    // the awake one, whose limits equal its office limits.
    const std::optional<bool> ambulatoryHigh =
        guideline == Guideline::AccAha2017 ? h.awake : highInAnyPeriod(h);
    office.phenotype = officePhenotype(isHigh(sys, dia, guidelineLimits(guideline).office),
                                       ambulatoryHigh, treated);
    return office;
}

} // namespace

// bySwitches is decided once for the whole series. Once the switch table yields any awake window,
// every reading's period comes from isAwakeAt and the stored flag is ignored.
std::vector<ScheduledReading> scheduledReadings(const AnalysisSeries& series,
                                                const DayPeriods& switches) {
    const bool bySwitches = !awakeWindows(switches).empty();
    std::vector<ScheduledReading> readings;
    readings.reserve(series.samples.size());
    for (const MeasurementSample& s : series.samples) {
        if (!s.valid || s.manual)
            continue;
        readings.push_back(
            {s.time, s.sys, s.dia, s.pulse, bySwitches ? isAwakeAt(switches, s.time) : s.awake});
    }
    return readings;
}

Interpretation interpret(const InterpretationInput& input, Guideline guideline) {
    const GuidelineLimits limits = guidelineLimits(guideline);
    PeriodReadings all, awake, asleep;
    // Every reading goes into all and into exactly one of awake or asleep, so the two period
    // counts add up to the count of all.
    for (const ScheduledReading& r : input.readings) {
        all.add(r);
        (r.awake ? awake : asleep).add(r);
    }

    Interpretation result;
    result.examination = input.examination;
    result.guideline = guideline;
    // The valid counts are the two period counts; expected is passed through from the input.
    result.quality = recordingQuality(input.expected, static_cast<int>(awake.sys.count),
                                      static_cast<int>(asleep.sys.count));

    std::optional<PeriodHours> hours;
    std::optional<Night> night;
    // Hours and night exist only when the input has a recording. Without one, the weighted means,
    // the weighted SD and both surges stay nullopt.
    if (input.recording) {
        hours = periodHours(input.switches, *input.recording);
        night = longestNight(input.switches, *input.recording);
    }
    if (hours) {
        result.hoursAwake = hours->awake;
        result.hoursAsleep = hours->asleep;
    }

    result.twentyFourHours = all.means();
    result.awake = awake.means();
    result.asleep = asleep.means();
    result.twentyFourHoursWeighted = weightedMeans(result.awake, result.asleep, hours);

    HypertensionFindings& h = result.hypertension;
    h.twentyFourHours = isHigh(all.sys, all.dia, limits.twentyFourHours);
    h.awake = isHigh(awake.sys, awake.dia, limits.awake);
    h.asleep = isHigh(asleep.sys, asleep.dia, limits.asleep);
    h.isolatedNocturnal = isolatedNocturnal(h.asleep, h.awake);

    result.dippingRatio = {dippingRatio(asleep.sys, awake.sys),
                           dippingRatio(asleep.dia, awake.dia)};
    result.nightFallPercent = {nightFallPercent(asleep.sys, awake.sys),
                               nightFallPercent(asleep.dia, awake.dia)};
    // Dipping is classed on the systolic ratio alone; the diastolic ratio is reported but not
    // classed.
    result.dippingClass = dippingClass(result.dippingRatio.sys);

    // The surges index neighbouring readings in input.readings, which scheduledReadings keeps in
    // series order.
    result.sleepTroughSurge = sleepTroughSurge(input.readings, night);
    result.preWakingSurge = preWakingSurge(input.readings, night);

    result.sdTwentyFourHours = all.sd();
    result.sdAwake = awake.sd();
    result.sdAsleep = asleep.sd();
    // The weighted SD weights the two period SDs themselves, not their variances.
    result.weightedSd = {weightedSd(result.sdAwake.sys, result.sdAsleep.sys, hours),
                         weightedSd(result.sdAwake.dia, result.sdAsleep.dia, hours)};
    // ARV and AASI use all readings across both periods, in input order.
    result.arv = {averageRealVariability(all.times, all.sysValues),
                  averageRealVariability(all.times, all.diaValues)};
    // CV divides the 24-hour SD by the plain, unweighted 24-hour mean.
    result.cv = {coefficientOfVariation(result.sdTwentyFourHours.sys, result.twentyFourHours.sys),
                 coefficientOfVariation(result.sdTwentyFourHours.dia, result.twentyFourHours.dia)};
    result.aasi = arterialStiffnessIndex(all.sysValues, all.diaValues);

    WholeMean officeSys, officeDia;
    for (const OfficeReading& r : input.office) {
        officeSys.add(r.sys);
        officeDia.add(r.dia);
    }
    // The office flag uses the chosen guideline's office limits. highInAnyPeriod reads only the
    // three ambulatory periods, so setting this flag before compareOffice does not change the
    // phenotype.
    h.officeIsolatedSystolic = officeIsolatedSystolic(officeSys, officeDia, limits.office);
    result.office = compareOffice(officeSys, officeDia, input.treated, h, guideline);
    return result;
}

// Isolated nocturnal hypertension takes precedence. Otherwise any high period gives Hypertension,
// three known and normal periods give Normotension, and an unknown period with none high gives
// nullopt.
std::optional<AmbulatoryClass> ambulatoryClass(const HypertensionFindings& findings) {
    if (findings.isolatedNocturnal.value_or(false))
        return AmbulatoryClass::IsolatedNocturnalHypertension;
    const std::optional<bool> high = highInAnyPeriod(findings);
    if (!high)
        return std::nullopt;
    return *high ? AmbulatoryClass::Hypertension : AmbulatoryClass::Normotension;
}

} // namespace diurna
