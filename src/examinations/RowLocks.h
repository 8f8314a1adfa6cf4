#pragma once

#include "database/Row.h"

#include <optional>

namespace diurna {

class TDMVesp;

// Inside a transaction, makes a second workstation that writes the same rows wait until this
// transaction ends: PostgreSQL locks the row, SQLite's writing transaction holds the whole file
// already.

// The patient's row; false when there is no such patient.
bool lockPatientRow(TDMVesp& db, int betegAz);
// The examination's row, read once it is locked; nothing when there is no such examination.
std::optional<Row> lockExaminationRow(TDMVesp& db, int vizsAz);

} // namespace diurna
