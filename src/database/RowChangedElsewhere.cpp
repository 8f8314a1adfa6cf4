/*
 * Words the refusal with the table name of the row as it is now stored (empty for a query row) and
 * keeps that row for current().
 */
#include "database/RowChangedElsewhere.h"

namespace diurna {

RowChangedElsewhere::RowChangedElsewhere(Row current)
    : DatabaseError(QStringLiteral("Another workstation changed this %1 record after it was read; "
                                   "nothing was stored, the record is shown as it is stored now.")
                        .arg(current.table() ? current.table()->qName() : QString())),
      current_(std::move(current)) {}

} // namespace diurna
