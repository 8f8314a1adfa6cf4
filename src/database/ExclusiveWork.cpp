#include "database/ExclusiveWork.h"

#include "database/DataModule.h"
#include "database/DatabaseError.h"
#include "database/TransactionControl.h"

namespace diurna {
namespace {

// The first half of the two-part advisory lock keys of this program's work; the schema lock
// uses the one-part key space, which never meets the two-part one.
constexpr int kWorkLockClass = 4410968;

} // namespace

void lockExclusiveWork(TDMVesp& db, ExclusiveWork work) {
    // Outside a transaction the lock would end with the statement that took it.
    if (!db.transactions().active())
        throw DatabaseError(QStringLiteral("exclusive work outside a transaction"));
    if (db.dialect() != SqlDialect::Postgres)
        return;
    db.query(QStringLiteral("SELECT pg_advisory_xact_lock(%1, %2)")
                 .arg(kWorkLockClass)
                 .arg(static_cast<int>(work)));
}

} // namespace diurna
