#pragma once

#include "database/Row.h"

namespace diurna {

class TDMVesp;

// A new patient of the physician, not stored yet; it repeats failed measurements.
Row newPatientRow(const TDMVesp& db, int vizsOrvAz);
// Stores the patient row and makes it the current patient, in one transaction.
void storePatient(TDMVesp& db, Row& patient);
// Makes the patient current (-1: none).
void selectPatient(TDMVesp& db, int betegAz);
// Deletes the patient with everything that belongs to them; a selection that named the patient
// names none afterwards. One transaction.
void removePatient(TDMVesp& db, int betegAz);
// Gives the patient and every examination of the patient to the physician. One transaction.
void transferPatient(TDMVesp& db, int betegAz, int vizsOrvAz);

// The physician's opinion on the patient's examination (Beteg.Megjegyzes).
QString opinionOf(const TDMVesp& db, int betegAz);
// Stores the opinion into the patient row as it was read when the editing began; when another
// workstation changed the opinion since, nothing is stored, RowChangedElsewhere says so and
// `patient` holds the stored row.
void storeOpinion(TDMVesp& db, Row& patient, const QString& text);

} // namespace diurna
