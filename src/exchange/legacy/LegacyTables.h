#pragma once

#include "frame/Expected.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace diurna {

// One table the import of older data reads: the column that selects its rows under their owner
// (the owner's old key), the columns copied as they stand, and those copied only when the
// source has them (older layouts lack them; without them a birth date or a monitor's noise code
// would be lost on the way).
struct LegacyTable {
    const char* name;
    const char* ownerColumn; // nullptr for the physicians, which have no owner
    const char* ownKey;      // the old key that later tables select by; nullptr when none does
    bool firstRowOnly;       // the table holds one row per owner
    QStringList columns;
    QStringList optionalColumns;
};

// The tables in the order they are copied under one physician.
const std::vector<LegacyTable>& legacyTables();
const LegacyTable& legacyTable(const char* name);

// Whether a table of the source has the columns the copy reads (its keys and the columns
// copied as they stand); the failure names the first one missing.
Outcome checkLegacyLayout(const LegacyTable& table, const QStringList& columns);

// The table files an older installation's folder must hold (case does not matter; Windows
// never kept it). The medication tables must be there although nothing is copied from them.
const QStringList& requiredLegacyFiles();

} // namespace diurna
