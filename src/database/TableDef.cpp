/*
 * Finds a table's columns by name without regard to case, by a linear scan in declared order.
 * column and keyColumn both build on columnIndex, and keyColumn turns an absent key into a
 * DatabaseError instead of a null.
 */
#include "database/TableDef.h"

#include "database/DatabaseError.h"

namespace diurna {

int TableDef::columnIndex(QStringView columnName) const {
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columnName.compare(QLatin1String(columns[i].name), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

const ColumnDef* TableDef::column(QStringView columnName) const {
    const int at = columnIndex(columnName);
    return at < 0 ? nullptr : &columns[static_cast<size_t>(at)];
}

const ColumnDef& TableDef::keyColumn() const {
    const ColumnDef* found = column(keyName());
    if (!found)
        throw DatabaseError(
            QStringLiteral("table %1 has no key column %2").arg(qName(), keyName()));
    return *found;
}

} // namespace diurna
