/*
 * Picks the opening routine by the location's dialect: SQLite, otherwise PostgreSQL. It also words
 * open failures, calling a SQLite location a database file and any other location a database.
 */
#include "database/DatabaseConnector.h"

namespace diurna {

Expected<ConnectionHandle> connectDatabase(const DatabaseLocation& location,
                                           const OpenOptions& options) {
    return location.dialect == SqlDialect::Sqlite ? connectSqlite(location, options)
                                                  : connectPostgres(location, options);
}

QString openFailureText(const DatabaseLocation& location, const QString& reason) {
    if (location.dialect == SqlDialect::Sqlite)
        return QStringLiteral("Cannot open the database file %1: %2")
            .arg(location.describe(), reason);
    return QStringLiteral("Cannot open the database %1: %2").arg(location.describe(), reason);
}

} // namespace diurna
