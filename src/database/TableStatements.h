#pragma once

#include "database/Row.h"
#include "database/TableDef.h"

#include <QString>
#include <QStringList>

namespace diurna {

// SQL for the generic row operations on one clinical table. Table and column names come from
// the schema catalogue (unknown names throw DatabaseError), values only ever as parameters.
namespace table_sql {

// "SELECT <all columns> FROM t WHERE a = :m0 AND b IS NULL ... ORDER BY ..."; with an empty
// order, key order.
QString select(const TableDef& table, const ColumnValues& match, const QStringList& orderBy);
// Parameters for the WHERE clause that select() and remove() build.
ColumnValues matchParameters(const TableDef& table, const ColumnValues& match);
// INSERT of the given columns (DEFAULT VALUES without any), returning the stored row.
QString insert(const TableDef& table, const ColumnValues& values);
// UPDATE of the given columns of the row whose key is :k and whose columns still hold the
// `originals` (null ones as IS NULL, the others as :o0, :o1, ...), returning the stored row; no
// row when another writer changed one of them.
QString update(const TableDef& table, const ColumnValues& values, const ColumnValues& originals);
// Parameters for the originals of update().
ColumnValues originalParameters(const TableDef& table, const ColumnValues& originals);
QString removeMatching(const TableDef& table, const ColumnValues& match);
QString countMatching(const TableDef& table, const ColumnValues& match);
// Parameters for insert()/update(): the values, named :v0, :v1, ...
ColumnValues valueParameters(const TableDef& table, const ColumnValues& values);

} // namespace table_sql
} // namespace diurna
