#pragma once

#include "database/DatabaseLocation.h"
#include "database/OpenOptions.h"
#include "frame/Expected.h"
#include "frame/HomeFolder.h"
#include "frame/ProgramSettings.h"

namespace diurna {

// `diurna-cli db init`: makes the configured database ready for the program. The embedded
// database file is created when missing; on a shared server the tables are created or upgraded
// as the group role [DATABASE] Role (ServerSchema.h), which the program itself never does.
// Returns where the database is; a failure names it and says what is missing.
Expected<DatabaseLocation> initializeDatabase(const HomeFolder& home,
                                              const ProgramSettings& settings,
                                              const OpenOptions& options = {});

} // namespace diurna
