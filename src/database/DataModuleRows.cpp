// The data module's operations on rows of any table, and free SQL.

#include "database/DataModule.h"
#include "database/DatabaseError.h"
#include "database/RowChangedElsewhere.h"
#include "database/SchemaCatalogue.h"
#include "database/TableStatements.h"

namespace diurna {

// A new, unsaved row built from the table's definition. It reaches the database only when post
// inserts it.
Row TDMVesp::append(QStringView table) const {
    return Row::newRowOf(tableDef(table));
}

// Caps the match at one row and returns it, or nullopt when no row matches.
std::optional<Row> TDMVesp::locate(QStringView table, const ColumnValues& match) const {
    const TableDef& def = tableDef(table);
    Cursor rows = sql_->select(table_sql::select(def, match, {}) + QStringLiteral(" LIMIT 1"),
                               table_sql::matchParameters(def, match), &def);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.rows().front();
}

// Matches on the table's key column alone.
std::optional<Row> TDMVesp::locateKey(QStringView table, const QVariant& key) const {
    const TableDef& def = tableDef(table);
    return locate(table, {{def.keyName(), key}});
}

Cursor TDMVesp::select(QStringView table, const ColumnValues& match,
                       const QStringList& orderBy) const {
    const TableDef& def = tableDef(table);
    return sql_->select(table_sql::select(def, match, orderBy),
                        table_sql::matchParameters(def, match), &def);
}

int TDMVesp::count(QStringView table, const ColumnValues& match) const {
    const TableDef& def = tableDef(table);
    return sql_
        ->scalar(table_sql::countMatching(def, match), table_sql::matchParameters(def, match))
        .toInt();
}

// Inserts a new row, or updates the columns changed since it was read. In both cases the row is
// replaced by what the statement returns, so values set by the database come back into it.
void TDMVesp::post(Row& row) {
    const TableDef* def = row.table();
    if (!def)
        throw DatabaseError(QStringLiteral("a query result row cannot be stored"));
    const ColumnValues values = row.modifiedValues();
    if (row.isNew()) {
        Cursor stored = sql_->select(table_sql::insert(*def, values),
                                     table_sql::valueParameters(*def, values), def);
        row = stored.rows().front();
        return;
    }
    // A stored row with no changed columns needs no statement.
    if (values.empty())
        return;
    // Only while the edited columns still hold what was read: two workstations editing the same
    // text must not silently overwrite each other.
    const ColumnValues originals = row.originalValues();
    ColumnValues params = table_sql::valueParameters(*def, values);
    // :k carries the stored key that selects the row. The original values are bound after it, so
    // the update only applies while the edited columns still hold what was read.
    params.emplace_back(QStringLiteral(":k"), row.storedKey());
    for (auto& param : table_sql::originalParameters(*def, originals))
        params.push_back(std::move(param));
    Cursor stored = sql_->select(table_sql::update(*def, values, originals), params, def);
    // An empty result means no row matched both the key and the originals. Either the row is gone,
    // or another writer changed an edited column.
    if (!stored.isEmpty()) {
        row = stored.rows().front();
        return;
    }
    // Rereads by key to tell the two cases apart. A missing row is a DatabaseError; a changed row
    // is put back into row and also carried by RowChangedElsewhere.
    std::optional<Row> current = locateKey(def->qName(), row.storedKey());
    if (!current) {
        throw DatabaseError(QStringLiteral("the %1 row %2 is no longer in the database")
                                .arg(def->qName(), row.storedKey().toString()));
    }
    row = *current;
    throw RowChangedElsewhere(std::move(*current));
}

// A row that was never posted has nothing to delete. Otherwise the delete goes by its stored key
// through removeWhere.
void TDMVesp::remove(const Row& row) {
    const TableDef* def = row.table();
    if (!def)
        throw DatabaseError(QStringLiteral("a query result row cannot be deleted"));
    if (row.isNew())
        return;
    removeWhere(def->qName(), {{def->keyName(), row.storedKey()}});
}

// Returns what execute reports for the delete of every matching row.
int TDMVesp::removeWhere(QStringView table, const ColumnValues& match) {
    const TableDef& def = tableDef(table);
    return sql_->execute(table_sql::removeMatching(def, match),
                         table_sql::matchParameters(def, match));
}

// Free SQL, passed on without any table definition, unlike select and locate.
Cursor TDMVesp::query(const QString& sql, const ColumnValues& params) const {
    return sql_->select(sql, params);
}

QVariant TDMVesp::scalar(const QString& sql, const ColumnValues& params) const {
    return sql_->scalar(sql, params);
}

int TDMVesp::execute(const QString& sql, const ColumnValues& params) {
    return sql_->execute(sql, params);
}

} // namespace diurna
