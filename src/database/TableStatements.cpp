/*
 * Builds SQL text for generic row operations, with each statement builder paired with a parameter
 * builder that walks the same list in the same order. Because of this pairing, the index i in a
 * placeholder such as :m i, :o i or :v i names the same pair in both the text and the parameters.
 * A null match or original value becomes IS NULL in the text and is left out of the parameters,
 * which leaves gaps in the numbering. Callers must therefore pass the same ColumnValues to both
 * halves. Column names go into the text as the catalogue spells them, not as the caller passed
 * them.
 */
#include "database/TableStatements.h"

#include "database/DatabaseError.h"

namespace diurna::table_sql {
namespace {

// Resolves the name without regard to case and throws for unknown names; this check is what keeps
// caller-supplied names out of the SQL text.
const ColumnDef& requireColumn(const TableDef& table, const QString& name) {
    const ColumnDef* column = table.column(name);
    if (!column)
        throw DatabaseError(QStringLiteral("%1 has no column %2").arg(table.qName(), name));
    return *column;
}

QString allColumns(const TableDef& table) {
    QStringList names;
    for (const ColumnDef& column : table.columns)
        names << column.qName();
    return names.join(QStringLiteral(", "));
}

// Worked example: match {a=1, b=null, c=2} gives " WHERE a = :m0 AND b IS NULL AND c = :m2", and
// matchParameters binds only :m0 and :m2. The leading space lets the clause follow the table name
// directly, and an empty match yields an empty string, so the statement covers every row.
QString whereClause(const TableDef& table, const ColumnValues& match) {
    if (match.empty())
        return QString();
    QStringList conditions;
    for (size_t i = 0; i < match.size(); ++i) {
        const ColumnDef& column = requireColumn(table, match[i].first);
        if (match[i].second.isNull())
            conditions << column.qName() + QStringLiteral(" IS NULL");
        else
            conditions << QStringLiteral("%1 = :m%2").arg(column.qName()).arg(i);
    }
    return QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

} // namespace

QString select(const TableDef& table, const ColumnValues& match, const QStringList& orderBy) {
    QStringList order;
    for (const QString& name : orderBy)
        order << requireColumn(table, name).qName();
    if (order.isEmpty())
        order << table.keyName();
    return QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
        .arg(allColumns(table), table.qName(), whereClause(table, match),
             order.join(QStringLiteral(", ")));
}

ColumnValues matchParameters(const TableDef& table, const ColumnValues& match) {
    ColumnValues params;
    for (size_t i = 0; i < match.size(); ++i) {
        const ColumnDef& column = requireColumn(table, match[i].first);
        if (!match[i].second.isNull())
            params.emplace_back(QStringLiteral(":m%1").arg(i),
                                normalisedValue(column.type, match[i].second));
    }
    return params;
}

// RETURNING every column lets the caller read back the stored row, including a counter key and
// column defaults that the engine filled in.
QString insert(const TableDef& table, const ColumnValues& values) {
    if (values.empty()) {
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2")
            .arg(table.qName(), allColumns(table));
    }
    QStringList names, placeholders;
    for (size_t i = 0; i < values.size(); ++i) {
        names << requireColumn(table, values[i].first).qName();
        placeholders << QStringLiteral(":v%1").arg(i);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
        .arg(table.qName(), names.join(QStringLiteral(", ")),
             placeholders.join(QStringLiteral(", ")), allColumns(table));
}

QString update(const TableDef& table, const ColumnValues& values, const ColumnValues& originals) {
    QStringList assignments;
    for (size_t i = 0; i < values.size(); ++i)
        assignments << QStringLiteral("%1 = :v%2")
                           .arg(requireColumn(table, values[i].first).qName())
                           .arg(i);
    // The key is always compared through :k, which neither originalParameters nor valueParameters
    // supplies, so the caller must bind it separately.
    QStringList conditions{table.keyName() + QStringLiteral(" = :k")};
    for (size_t i = 0; i < originals.size(); ++i) {
        const QString column = requireColumn(table, originals[i].first).qName();
        conditions << (originals[i].second.isNull()
                           ? column + QStringLiteral(" IS NULL")
                           : QStringLiteral("%1 = :o%2").arg(column).arg(i));
    }
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 RETURNING %4")
        .arg(table.qName(), assignments.join(QStringLiteral(", ")),
             conditions.join(QStringLiteral(" AND ")), allColumns(table));
}

ColumnValues originalParameters(const TableDef& table, const ColumnValues& originals) {
    ColumnValues params;
    for (size_t i = 0; i < originals.size(); ++i) {
        const ColumnDef& column = requireColumn(table, originals[i].first);
        if (!originals[i].second.isNull())
            params.emplace_back(QStringLiteral(":o%1").arg(i),
                                normalisedValue(column.type, originals[i].second));
    }
    return params;
}

QString removeMatching(const TableDef& table, const ColumnValues& match) {
    // An empty match yields no WHERE clause, so every row of the table is deleted.
    return QStringLiteral("DELETE FROM %1%2").arg(table.qName(), whereClause(table, match));
}

QString countMatching(const TableDef& table, const ColumnValues& match) {
    return QStringLiteral("SELECT COUNT(*) FROM %1%2")
        .arg(table.qName(), whereClause(table, match));
}

// Unlike the match and original parameters, null values are kept and bound here, so a null writes
// NULL into its column.
ColumnValues valueParameters(const TableDef& table, const ColumnValues& values) {
    ColumnValues params;
    for (size_t i = 0; i < values.size(); ++i) {
        const ColumnDef& column = requireColumn(table, values[i].first);
        params.emplace_back(QStringLiteral(":v%1").arg(i),
                            normalisedValue(column.type, values[i].second));
    }
    return params;
}

} // namespace diurna::table_sql
