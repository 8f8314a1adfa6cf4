#pragma once

#include "database/input/BirthDateLayout.h"
#include "database/records/OfficeReadingValues.h"

#include <QDate>
#include <QString>

namespace diurna {

// The patient details as OK accepts them: family name (Eveznevures), first name (Ekernevures)
// and identification number (Etajures) filled, checked in that order.
void requirePatientInput(const QString& familyName, const QString& firstName,
                         const QString& tajszam);
// The date of birth typed in the layout; kMissingBirthDate for an empty input, BadBirthDate
// when it is no date of birth.
QDate requireBirthDate(const BirthDateLayout& layout, const QString& input);
// The three values of a new office reading, each a number above zero (else Evernyures).
OfficeReadingValues requireOfficeReading(const QString& systole, const QString& diastole,
                                         const QString& pulse);

} // namespace diurna
