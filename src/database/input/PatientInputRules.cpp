/*
 * Turns patient window input into checked values or throws the exception naming the first failing
 * field. The three details are tested for blanks in order, the birth date is read through the
 * given layout, and each office reading value must parse as a positive integer.
 */
#include "database/input/PatientInputRules.h"

#include "database/input/BadBirthDate.h"
#include "database/input/Ekernevures.h"
#include "database/input/Etajures.h"
#include "database/input/Evernyures.h"
#include "database/input/Eveznevures.h"

namespace diurna {
namespace {

// A reading value of zero would enter every mean as a real measurement; "0", "00" and "000"
// are the same zero.
int readingValue(const QString& text) {
    bool ok = false;
    // Surrounding blanks are dropped before parsing, so " 120 " gives 120, while "12a" or an empty
    // text fail to parse and throw.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value <= 0)
        throw Evernyures();
    return value;
}

} // namespace

void requirePatientInput(const QString& familyName, const QString& firstName,
                         const QString& tajszam) {
    if (familyName.trimmed().isEmpty())
        throw Eveznevures();
    if (firstName.trimmed().isEmpty())
        throw Ekernevures();
    if (tajszam.trimmed().isEmpty())
        throw Etajures();
}

QDate requireBirthDate(const BirthDateLayout& layout, const QString& input) {
    const std::optional<QDate> date = layout.read(input);
    if (!date)
        throw BadBirthDate();
    return *date;
}

OfficeReadingValues requireOfficeReading(const QString& systole, const QString& diastole,
                                         const QString& pulse) {
    return {readingValue(systole), readingValue(diastole), readingValue(pulse)};
}

} // namespace diurna
