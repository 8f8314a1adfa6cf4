/*
 * Takes row locks for a transaction by selecting the row, with FOR UPDATE added on PostgreSQL
 * only.
 */
#include "examinations/RowLocks.h"

#include "database/DataModule.h"

namespace diurna {
namespace {

QString forUpdate(const TDMVesp& db, const QString& sql) {
    return db.dialect() == SqlDialect::Postgres ? sql + QStringLiteral(" FOR UPDATE") : sql;
}

} // namespace

bool lockPatientRow(TDMVesp& db, int betegAz) {
    return !db.query(forUpdate(db, QStringLiteral("SELECT BetegAz FROM Beteg WHERE BetegAz = :b")),
                     {{QStringLiteral("b"), betegAz}})
                .isEmpty();
}

std::optional<Row> lockExaminationRow(TDMVesp& db, int vizsAz) {
    // An empty result means there is no such examination, and nothing is read.
    if (db.query(forUpdate(db, QStringLiteral("SELECT VizsAz FROM Vizsgalat WHERE VizsAz = :v")),
                 {{QStringLiteral("v"), vizsAz}})
            .isEmpty())
        return std::nullopt;
    return db.locateKey(u"Vizsgalat", vizsAz);
}

} // namespace diurna
