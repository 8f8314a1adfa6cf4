#pragma once

#include "database/SqlDialect.h"
#include "frame/Expected.h"
#include "frame/HomeFolder.h"
#include "frame/ProgramSettings.h"

#include <QString>

namespace diurna {

// Where the clinical database lives, as the configuration chooses it: the embedded SQLite file
// Data/abpm.sqlite of the home folder (dbType 1) or a PostgreSQL database (dbType 2). The
// PostgreSQL password is never part of it: libpq takes it from ~/.pgpass (PGPASSFILE) or the
// service file.
struct DatabaseLocation {
    SqlDialect dialect = SqlDialect::Sqlite;
    QString sqliteFile;
    QString host;
    int port = 5432;
    QString databaseName;
    QString user;

    static Expected<DatabaseLocation> from(const HomeFolder& home, const ProgramSettings& settings);

    // The file path, or postgresql://user@host:port/database; what messages name.
    QString describe() const;
};

} // namespace diurna
