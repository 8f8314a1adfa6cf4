#pragma once

#include "database/IndexDef.h"
#include "database/TableDef.h"

#include <QStringView>
#include <vector>

namespace diurna {

// The layout version this program writes; stored in SchemaVersion.Version so that a later
// release can migrate an older database and an older release refuses a newer one.
// 2: the print queues are kept per workstation (Munkahely).
inline constexpr int kSchemaVersion = 2;

// Every table of the clinical database, in creation order.
const std::vector<TableDef>& clinicalTables();
// Indexes for the lookups and orderings the program makes.
const std::vector<IndexDef>& clinicalIndexes();

// The table of that name (any case); nullptr when there is none.
const TableDef* findTable(QStringView name);
// The table of that name; a DatabaseError for a name the schema does not know.
const TableDef& tableDef(QStringView name);

// The key of the current-selection row of the embedded database, and the language file a new
// selection row starts with.
inline constexpr const char* kDefaultLanguageFile = "Eng.msg";

} // namespace diurna
