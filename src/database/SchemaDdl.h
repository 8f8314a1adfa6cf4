#pragma once

#include "database/SqlDialect.h"
#include "database/TableDef.h"

#include <QStringList>

namespace diurna {

// The statements that create the clinical tables and indexes in an empty database. Identifiers
// are written unquoted, so PostgreSQL keeps them in lower case and any spelling finds them.
QStringList schemaStatements(SqlDialect dialect);

QString createTableStatement(const TableDef& table, SqlDialect dialect);
// Adds a column of the catalogue to a table of an older layout.
QString addColumnStatement(const TableDef& table, const ColumnDef& column, SqlDialect dialect);

} // namespace diurna
