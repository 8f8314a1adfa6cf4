/*
 * Checks medication window input before storing: times a day comes only from the first
 * kTimesADayDigits characters, and new and edited medications pass one shared test, differing only
 * in the exception thrown.
 */
#include "database/input/MedicationInputRules.h"

#include "database/input/Emures.h"
#include "database/input/Eures.h"

namespace diurna {
namespace {

bool acceptable(const QString& drugName, const QString& timesInput, const QString& dose) {
    const std::optional<int> times = timesADay(timesInput);
    return !drugName.trimmed().isEmpty() && times && *times > 0 && !dose.trimmed().isEmpty();
}

} // namespace

std::optional<int> timesADay(const QString& input) {
    QString digits;
    // Non-digits among those characters are skipped, so " 2" gives 2 and "a1" gives 1, while "0"
    // or "00" read as zero and fail the above-zero test.
    for (QChar c : input.left(kTimesADayDigits))
        if (c.isDigit())
            digits += c;
    if (digits.isEmpty())
        return std::nullopt;
    return digits.toInt();
}

void requireNewMedication(const QString& drugName, const QString& timesInput, const QString& dose) {
    if (!acceptable(drugName, timesInput, dose))
        throw Eures();
}

void requireEditedMedication(const QString& drugName, const QString& timesInput,
                             const QString& dose) {
    if (!acceptable(drugName, timesInput, dose))
        throw Emures();
}

} // namespace diurna
