#pragma once

#include "database/records/MedicationItem.h"

#include <QString>
#include <optional>
#include <vector>

namespace diurna {

class TDMVesp;

// The patient's medication by drug name, then the line that offers a new medication. Names and
// doses are whole; the list cuts them for showing only, so that an edit never stores a cut name.
std::vector<MedicationItem> medicationItems(const TDMVesp& db, int betegAz);

// The first catalogue name (in name order) that starts with the prefix, case-sensitively.
std::optional<QString> firstDrugStartingWith(const TDMVesp& db, const QString& prefix);

// A dosage row of the patient for the drug of that name; the catalogue gets the name when it
// has no drug of exactly that name. Returns the dosage row's key. One transaction.
int storeNewMedication(TDMVesp& db, int betegAz, const QString& drugName, int timesADay,
                       const QString& dose);
// Stores the dose and times a day of the item's dosage row, and the name of its drug — which
// renames the drug for every patient who takes it. One transaction. The item holds the values
// as the user saw them: when another workstation changed them since, nothing is stored and
// RowChangedElsewhere says so.
void updateMedication(TDMVesp& db, const MedicationItem& item, const QString& drugName,
                      int timesADay, const QString& dose);
// The item of that dosage row as it is stored now; nullopt when it is gone.
std::optional<MedicationItem> medicationItem(const TDMVesp& db, int azon);
void deleteMedication(TDMVesp& db, int azon);

} // namespace diurna
