#include "risk/RiskFactorRecords.h"

#include "database/DataModule.h"

namespace diurna {
namespace {

const QString kTable = QStringLiteral("betegadatok");
const QString kPatient = QStringLiteral("BetegAzon");

} // namespace

Row newRiskFactorRow(const TDMVesp& db, int betegAz) {
    Row row = db.append(kTable);
    const TableDef& table = *row.table();
    for (const ColumnDef& column : table.columns) {
        const QString name = column.qName();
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
    row.setInteger(kPatient, betegAz);
    return row;
}

Row riskFactorRowOf(TDMVesp& db, int betegAz) {
    if (std::optional<Row> stored = db.locate(kTable, {{kPatient, betegAz}}))
        return *stored;
    Row row = newRiskFactorRow(db, betegAz);
    db.post(row);
    return row;
}

Row storedOrNewRiskFactorRow(const TDMVesp& db, int betegAz) {
    if (std::optional<Row> stored = db.locate(kTable, {{kPatient, betegAz}}))
        return *stored;
    return newRiskFactorRow(db, betegAz);
}

} // namespace diurna
