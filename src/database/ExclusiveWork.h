#pragma once

namespace diurna {

class TDMVesp;

// Work that two workstations on one server must never do at the same time: it first looks for
// rows and then adds the ones it did not find, so two runs at once would both add them.
enum class ExclusiveWork : int {
    // The merge of an imported examination (it finds its physician, patient and drugs by the
    // first letters of their names, which no unique index can express), and every other adding
    // of a row a patient has only one of (the risk factors).
    AddingSharedRows = 1,
};

// Inside a transaction, before its first read: waits until no other workstation does `work`,
// and keeps it for this transaction until it ends (commit, rollback or a lost connection). On
// PostgreSQL a transaction-scoped advisory lock; the embedded database's writing transaction
// holds the whole file already.
void lockExclusiveWork(TDMVesp& db, ExclusiveWork work);

} // namespace diurna
