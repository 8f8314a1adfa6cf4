#pragma once

#include "database/SqlRunner.h"

#include <QString>

namespace diurna {

// What `diurna-cli db init` does on a shared PostgreSQL server, run by its administrator (a
// login role that is a member of the group role): creates the clinical tables, or checks and
// upgrades them, as the group role `role`, so that the tables belong to the group and every
// login role of the practice that is a member of it can work with them; tables an older version
// let the first workstation create are handed over to the group. Table and sequence rights are
// granted to the group. Runs inside the caller's transaction; DatabaseError says what is
// missing on the server.
void installServerSchema(SqlRunner& sql, const QString& role);

// The configured group role as an identifier: a plain role name, in lower case as PostgreSQL
// folds an unquoted name; anything else throws DatabaseError.
QString groupRoleIdentifier(const QString& configured);

} // namespace diurna
