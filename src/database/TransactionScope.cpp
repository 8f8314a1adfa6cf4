/*
 * Binds one scope object to a TransactionControl: construction calls begin(), commit() marks the
 * scope finished and then commits, and destruction without commit calls rollback().
 */
#include "database/TransactionScope.h"

#include "database/DataModule.h"
#include "database/TransactionControl.h"

namespace diurna {

TransactionScope::TransactionScope(TDMVesp& database) : TransactionScope(database.transactions()) {}

TransactionScope::TransactionScope(TransactionControl& control) : control_(control) {
    control_.begin();
}

TransactionScope::~TransactionScope() {
    if (!finished_)
        control_.rollback();
}

void TransactionScope::commit() {
    finished_ = true;
    control_.commit();
}

} // namespace diurna
