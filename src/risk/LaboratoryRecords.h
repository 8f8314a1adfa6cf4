#pragma once

#include "frame/Expected.h"

#include <QDate>
#include <QLocale>
#include <QStringList>

namespace diurna {

class TDMVesp;

// What the laboratory panel holds for a new result: the typed value and the chosen unit of
// every item, in the order of laboratoryItems() (the unit of fibrinogen is not stored).
struct LaboratoryEntry {
    QStringList values;
    QStringList units;

    // Nothing typed: every value empty or zero.
    bool isBlank(const QLocale& locale = QLocale::system()) const;
};

// Stores the entry as a new laboratory result of the patient dated `today` (no time of day);
// an empty value is stored as 0. A value that is no number stores nothing and fails. Returns
// the new row's key.
Expected<int> storeLaboratoryEntry(TDMVesp& db, int betegAz, const LaboratoryEntry& entry,
                                   const QDate& today, const QLocale& locale = QLocale::system());
void deleteLaboratoryResult(TDMVesp& db, int laborazon);

} // namespace diurna
