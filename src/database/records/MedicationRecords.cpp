#include "database/records/MedicationRecords.h"

#include "database/DataModule.h"
#include "database/DatabaseError.h"
#include "database/ExclusiveWork.h"
#include "database/TransactionScope.h"

namespace diurna {
namespace {

Row requireRow(const TDMVesp& db, QStringView table, int key) {
    std::optional<Row> row = db.locateKey(table, key);
    if (!row)
        throw DatabaseError(QStringLiteral("the %1 row %2 is no longer in the database")
                                .arg(table.toString())
                                .arg(key));
    return *row;
}

} // namespace

std::vector<MedicationItem> medicationItems(const TDMVesp& db, int betegAz) {
    std::vector<MedicationItem> items;
    for (const Row& row : db.medication(betegAz))
        items.push_back({row.integer(u"GyogyszAzon"), row.text(u"Gyogysznev"),
                         row.integer(u"Hanyszor"), row.text(u"Dozis"), row.integer(u"Azon")});
    items.push_back(MedicationItem{});
    return items;
}

std::optional<QString> firstDrugStartingWith(const TDMVesp& db, const QString& prefix) {
    if (prefix.isEmpty())
        return std::nullopt;
    // substr compares characters exactly on both engines; LIKE would ignore case on SQLite.
    const Cursor found = db.query(
        QStringLiteral("SELECT Gyogysznev FROM gyogyszer WHERE substr(Gyogysznev, 1, :n) = :p "
                       "ORDER BY Gyogysznev, GyogyszAzon LIMIT 1"),
        {{QStringLiteral("n"), static_cast<int>(prefix.size())}, {QStringLiteral("p"), prefix}});
    if (found.isEmpty())
        return std::nullopt;
    return found.rows().front().text(u"Gyogysznev");
}

int storeNewMedication(TDMVesp& db, int betegAz, const QString& drugName, int timesADay,
                       const QString& dose) {
    TransactionScope scope(db);
    // Another workstation adding the same new drug at this moment is waited for.
    lockExclusiveWork(db, ExclusiveWork::AddingSharedRows);
    // The name is whole here (the field shows any completion in full), so only a drug of exactly
    // that name is the same drug.
    std::optional<Row> drug = db.locate(u"gyogyszer", {{QStringLiteral("Gyogysznev"), drugName}});
    if (!drug) {
        drug = db.append(u"gyogyszer");
        drug->setText(u"Gyogysznev", drugName);
        db.post(*drug);
    }
    Row dosage = db.append(u"betegdozis");
    dosage.setInteger(u"BetegAz", betegAz);
    dosage.setInteger(u"GyogyszAzon", drug->key());
    dosage.setInteger(u"Hanyszor", timesADay);
    dosage.setText(u"Dozis", dose);
    db.post(dosage);
    scope.commit();
    return dosage.key();
}

void updateMedication(TDMVesp& db, const MedicationItem& item, const QString& drugName,
                      int timesADay, const QString& dose) {
    TransactionScope scope(db);
    // The item is what the user saw when the window opened; another workstation's change since
    // then is not overwritten.
    Row dosage = requireRow(db, u"betegdozis", item.azon);
    dosage.setValueAsRead(u"Dozis", item.dozis);
    dosage.setValueAsRead(u"Hanyszor", item.hanyszor);
    dosage.setText(u"Dozis", dose);
    dosage.setInteger(u"Hanyszor", timesADay);
    db.post(dosage);
    Row drug = requireRow(db, u"gyogyszer", item.gyogyszAzon);
    drug.setValueAsRead(u"Gyogysznev", item.gyogysznev);
    drug.setText(u"Gyogysznev", drugName);
    db.post(drug);
    scope.commit();
}

std::optional<MedicationItem> medicationItem(const TDMVesp& db, int azon) {
    const std::optional<Row> dosage = db.locateKey(u"betegdozis", azon);
    if (!dosage)
        return std::nullopt;
    const std::optional<Row> drug = db.locateKey(u"gyogyszer", dosage->integer(u"GyogyszAzon"));
    return MedicationItem{dosage->integer(u"GyogyszAzon"),
                          drug ? drug->text(u"Gyogysznev") : QString(),
                          dosage->integer(u"Hanyszor"), dosage->text(u"Dozis"), azon};
}

void deleteMedication(TDMVesp& db, int azon) {
    db.removeWhere(u"betegdozis", {{QStringLiteral("Azon"), azon}});
}

} // namespace diurna
