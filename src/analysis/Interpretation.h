#pragma once

#include "analysis/Guideline.h"

#include <optional>
#include <vector>

namespace diurna {

// A systolic and a diastolic value of one index; either is nullopt ("not enough data") when it
// cannot be computed.
struct PressureValues {
    std::optional<double> sys;
    std::optional<double> dia;
    friend bool operator==(const PressureValues&, const PressureValues&) = default;
};

// The plain means of one period, unrounded.
struct PeriodMeans {
    std::optional<double> sys;
    std::optional<double> dia;
    std::optional<double> pulse;
    std::optional<double> pulsePressure;
};

// Why a recording does not meet the quality the guideline asks for.
enum class QualityReason {
    NoValidReadings,   // not one valid scheduled reading
    SingleReading,     // exactly one, so nothing that needs two can be computed
    LowValidShare,     // fewer than 70 % of the expected readings are valid
    NoAwakeReadings,   // no valid awake reading
    FewAwakeReadings,  // fewer than 20 valid awake readings
    NoAsleepReadings,  // no valid asleep reading
    FewAsleepReadings, // fewer than 7 valid asleep readings
};

struct RecordingQuality {
    int expected = 0; // readings the schedule expected (or, without one, attempted)
    int valid = 0;
    int awakeValid = 0;
    int asleepValid = 0;
    std::optional<double> validShare; // per cent of expected; nullopt when none were expected
    bool sufficient = false;
    std::vector<QualityReason> reasons; // empty when sufficient
};

enum class DippingClass { ExtremeDipper, Dipper, NonDipper, ReverseDipper };

// The office reading against the ambulatory one; the last four for a treated patient.
enum class OfficePhenotype {
    Normotension,
    WhiteCoat,
    Masked,
    Sustained,
    Controlled,
    WhiteCoatUncontrolled,
    MaskedUncontrolled,
    SustainedUncontrolled,
};

// Ambulatory hypertension by the guideline's period limits (the class of the side-by-side
// table).
enum class AmbulatoryClass { Normotension, Hypertension, IsolatedNocturnalHypertension };

// Ambulatory hypertension by period; nullopt where the period has no mean.
struct HypertensionFindings {
    std::optional<bool> twentyFourHours;
    std::optional<bool> awake;
    std::optional<bool> asleep;
    std::optional<bool> isolatedNocturnal;      // asleep high while awake is not
    std::optional<bool> officeIsolatedSystolic; // from office readings only
};

struct OfficeComparison {
    int readings = 0;
    std::optional<double> sys;
    std::optional<double> dia;
    bool treated = false;
    std::optional<OfficePhenotype> phenotype;
};

// The guideline interpretation of one whole examination. Every number is unrounded (mmHg, per
// cent, hours); nullopt stands for "not enough data".
struct Interpretation {
    int examination = 0; // VizsAz
    Guideline guideline = Guideline::Esh2023;
    RecordingQuality quality;
    std::optional<double> hoursAwake;
    std::optional<double> hoursAsleep;
    PeriodMeans twentyFourHours;
    PeriodMeans awake;
    PeriodMeans asleep;
    PeriodMeans twentyFourHoursWeighted;
    HypertensionFindings hypertension;
    PressureValues dippingRatio;
    PressureValues nightFallPercent;
    std::optional<DippingClass> dippingClass;
    std::optional<double> sleepTroughSurge;
    std::optional<double> preWakingSurge;
    PressureValues sdTwentyFourHours;
    PressureValues sdAwake;
    PressureValues sdAsleep;
    PressureValues weightedSd;
    PressureValues arv;
    PressureValues cv;
    std::optional<double> aasi;
    OfficeComparison office;
};

} // namespace diurna
