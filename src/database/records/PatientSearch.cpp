/*
 * Returns the index of the first list row whose family name or identification number starts with
 * the text.
 */
#include "database/records/PatientSearch.h"

namespace diurna {

int findPatient(const Cursor& list, const QString& text, PatientSearchBy by) {
    const QString column =
        by == PatientSearchBy::Name ? QStringLiteral("VezetekNev") : QStringLiteral("Tajszam");
    // An empty text matches any row, so it gives 0 for any non-empty list.
    int index = 0;
    for (const Row& row : list) {
        if (row.text(column).startsWith(text, Qt::CaseSensitive))
            return index;
        ++index;
    }
    return -1;
}

} // namespace diurna
