#pragma once

#include "analysis/Interpretation.h"
#include "analysis/InterpretationInput.h"
#include "examinations/MeasurementPlan.h"
#include "frame/Expected.h"

#include <optional>
#include <vector>

namespace diurna {

class Row;
class TDMVesp;

// What every interpretation of one patient reads from the patient's rows: the office readings
// and whether the medication list holds anything (it has no dates, so any entry means treated).
struct PatientRecords {
    std::vector<OfficeReading> office;
    bool treated = false;
};
PatientRecords LoadPatientRecords(const TDMVesp& db, int betegAz);

// The office readings that belong to an examination: dated from 30 days before its start to the
// day it ended.
std::vector<OfficeReading> officeReadingsFor(const std::vector<OfficeReading>& readings,
                                             double start, double end);

// The schedule stored with an examination (its VizsDay row); nullopt when it measures in no
// period.
std::optional<MeasurementPlan> storedSchedule(const Row& vizsDay);

// Everything the interpretation of the examination (a Vizsgalat row) reads.
InterpretationInput LoadInterpretationInput(const TDMVesp& db, const Row& examination,
                                            const PatientRecords& patient);

// The interpretation of a stored examination; fails when there is no such examination.
Expected<Interpretation> interpretExamination(const TDMVesp& db, int vizsAz, Guideline guideline);

} // namespace diurna
