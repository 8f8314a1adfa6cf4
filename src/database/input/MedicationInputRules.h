#pragma once

#include <QString>
#include <optional>

namespace diurna {

// The lengths the medication windows allow; the list shows the first 20 characters of each.
inline constexpr int kDrugNameLimit = 40;
inline constexpr int kDoseLimit = 30;
inline constexpr int kTimesADayDigits = 2;
inline constexpr int kMedicationListWidth = 20;

// How many times a day, from the digits typed into the two places ("1", " 2", "12"); nullopt
// when there are none.
std::optional<int> timesADay(const QString& input);

// A new medication: drug name, times a day above zero and dose (else Eures).
void requireNewMedication(const QString& drugName, const QString& timesInput, const QString& dose);
// An edited medication, by the same rule (else Emures).
void requireEditedMedication(const QString& drugName, const QString& timesInput,
                             const QString& dose);

} // namespace diurna
