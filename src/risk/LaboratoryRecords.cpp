/*
 * Writes a new laboratory result from what the panel holds, and deletes results by key.
 * storeLaboratoryEntry builds one Labor row, parsing each typed value with readLaboratoryValue and
 * taking the units in the order of laboratoryItems(). The row is posted only when every value is a
 * number.
 */
#include "risk/LaboratoryRecords.h"

#include "database/DataModule.h"
#include "database/DayCount.h"
#include "risk/LaboratoryItems.h"

namespace diurna {

bool LaboratoryEntry::isBlank(const QLocale& locale) const {
    for (const QString& typed : values) {
        const std::optional<double> value = readLaboratoryValue(typed, locale);
        // A value that is no number counts as typed, so the entry goes on to storing and fails
        // there instead of being dropped silently.
        if (!value || *value != 0)
            return false;
    }
    return true;
}

Expected<int> storeLaboratoryEntry(TDMVesp& db, int betegAz, const LaboratoryEntry& entry,
                                   const QDate& today, const QLocale& locale) {
    const std::vector<LaboratoryItem>& items = laboratoryItems();
    Row row = db.append(u"Labor");
    row.setInteger(u"BetegAz", betegAz);
    row.setDayCount(u"Labor_datum", toDayCount(today));
    for (size_t i = 0; i < items.size(); ++i) {
        const LaboratoryItem& item = items[i];
        // Lists shorter than the item list give an empty text for the rest, which is stored as 0
        // with an empty unit.
        const QString typed = i < size_t(entry.values.size()) ? entry.values[int(i)] : QString();
        const std::optional<double> value = readLaboratoryValue(typed, locale);
        if (!value)
            return Failure{QStringLiteral("%1 is not a number: %2").arg(item.value(), typed)};
        row.setReal(item.value(), *value);
        // Fibrinogen has no unit column, so no unit is written for it.
        if (item.unitColumn)
            row.setText(item.unit(),
                        i < size_t(entry.units.size()) ? entry.units[int(i)] : QString());
    }
    db.post(row);
    // The key is read after post.
    return row.key();
}

void deleteLaboratoryResult(TDMVesp& db, int laborazon) {
    // Rows of Labor are matched on their key column, Laborazon.
    db.removeWhere(u"Labor", {{QStringLiteral("Laborazon"), laborazon}});
}

} // namespace diurna
