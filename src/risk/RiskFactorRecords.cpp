/*
 * Finds or makes the single risk-factor row (betegadatok) of a patient, matched on BetegAzon.
 * newRiskFactorRow fills a row with neutral values taken from the table definition.
 * riskFactorRowOf stores such a row when none exists, inside a transaction under an exclusive
 * lock. storedOrNewRiskFactorRow only reads and never stores.
 */
#include "risk/RiskFactorRecords.h"

#include "database/DataModule.h"
#include "database/ExclusiveWork.h"
#include "database/TransactionScope.h"

namespace diurna {
namespace {

const QString kTable = QStringLiteral("betegadatok");
const QString kPatient = QStringLiteral("BetegAzon");

} // namespace

Row newRiskFactorRow(const TDMVesp& db, int betegAz) {
    Row row = db.append(kTable);
    const TableDef& table = *row.table();
    // The default for every column comes from its type, so a column added to the table gets a
    // default without any change here.
    for (const ColumnDef& column : table.columns) {
        const QString name = column.qName();
        // The key column is skipped and left to the database.
        if (name == table.keyName())
            continue;
        switch (column.type) {
        case ColumnType::YesNo:
            row.setFlag(name, false);
            break;
        case ColumnType::Text:
        case ColumnType::Memo:
            row.setText(name, QStringLiteral(""));
            break;
        default:
            row.setInteger(name, 0);
            break;
        }
    }
    // Set after the loop, so it overrides the 0 the patient column got there.
    row.setInteger(kPatient, betegAz);
    return row;
}

Row riskFactorRowOf(TDMVesp& db, int betegAz) {
    // The patient has one row: an import on another workstation that adds it at the same
    // moment is waited for, and its row is taken.
    TransactionScope scope(db);
    // The lock is taken before the lookup, so a second workstation cannot add its own row between
    // this lookup and the post below.
    lockExclusiveWork(db, ExclusiveWork::AddingSharedRows);
    std::optional<Row> row = db.locate(kTable, {{kPatient, betegAz}});
    if (!row) {
        row = newRiskFactorRow(db, betegAz);
        db.post(*row);
    }
    scope.commit();
    return *row;
}

Row storedOrNewRiskFactorRow(const TDMVesp& db, int betegAz) {
    if (std::optional<Row> stored = db.locate(kTable, {{kPatient, betegAz}}))
        return *stored;
    // The new row is returned unposted, so reading a patient's profile never writes to the
    // database.
    return newRiskFactorRow(db, betegAz);
}

} // namespace diurna
