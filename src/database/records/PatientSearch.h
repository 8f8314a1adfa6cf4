#pragma once

#include "database/Cursor.h"

#include <QString>

namespace diurna {

// What the patient list's search field looks for.
enum class PatientSearchBy { Name, IdentificationNumber };

// The position in the patient list of the first patient whose family name (or identification
// number) starts with the text, case-sensitively; -1 when none does.
int findPatient(const Cursor& list, const QString& text, PatientSearchBy by);

} // namespace diurna
