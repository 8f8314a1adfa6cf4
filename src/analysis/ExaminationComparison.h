#pragma once

#include "analysis/Interpretation.h"
#include "frame/Expected.h"

#include <optional>
#include <vector>

namespace diurna {

class TDMVesp;

// One examination in the side-by-side table of a patient's examinations.
struct ComparisonRow {
    int vizsAz = 0;
    int number = 0;   // VizsNev
    double start = 0; // day count, wall clock
    Guideline guideline = Guideline::Esh2023;
    RecordingQuality quality;
    PeriodMeans twentyFourHours;
    PeriodMeans awake;
    PeriodMeans asleep;
    PressureValues dippingRatio;
    std::optional<DippingClass> dippingClass;
    std::optional<AmbulatoryClass> guidelineClass;
    std::optional<OfficePhenotype> phenotype;
};

ComparisonRow comparisonRow(const Interpretation& interpretation, int number, double start);

// The patient's examinations, oldest first, each interpreted by the guideline; fails when there
// is no such patient.
Expected<std::vector<ComparisonRow>> compareExaminations(const TDMVesp& db, int betegAz,
                                                         Guideline guideline);

} // namespace diurna
