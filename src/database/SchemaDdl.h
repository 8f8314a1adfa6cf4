#pragma once

#include "database/SqlDialect.h"
#include "database/TableDef.h"

#include <QStringList>

namespace diurna {

// The statements that create the clinical tables and indexes in an empty database. Identifiers
// are written unquoted, so PostgreSQL keeps them in lower case and any spelling finds them.
QStringList schemaStatements(SqlDialect dialect);

QString createTableStatement(const TableDef& table, SqlDialect dialect);

} // namespace diurna
