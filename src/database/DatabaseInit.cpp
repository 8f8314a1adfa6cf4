/*
 * Readies the configured database for use. For PostgreSQL it connects and installs the server
 * schema as the configured group role inside one transaction. Any DatabaseError becomes a failure
 * that names the database and gives the engine's first line, plus a hint when the role lacks
 * privilege. For SQLite, opening the data module is enough, and the location it reports is
 * returned.
 */
#include "database/DatabaseInit.h"

#include "database/DataModule.h"
#include "database/DatabaseConnector.h"
#include "database/DatabaseError.h"
#include "database/ServerSchema.h"
#include "database/SqlRunner.h"
#include "database/TransactionControl.h"
#include "database/TransactionScope.h"

namespace diurna {
namespace {

// SQLSTATE of a statement the login role has no right to.
constexpr const char* kInsufficientPrivilege = "42501";

Expected<DatabaseLocation> initializeServer(const DatabaseLocation& location,
                                            const ProgramSettings& settings,
                                            const OpenOptions& options) {
    auto connection = connectDatabase(location, options);
    if (!connection)
        return Failure{connection.error()};
    try {
        SqlRunner sql(connection->database(), location.dialect);
        TransactionControl transactions(sql);
        TransactionScope scope(transactions);
        installServerSchema(sql, settings.database.role);
        // Commits only after the whole schema install succeeded; a throw leaves the scope
        // uncommitted.
        scope.commit();
    } catch (const DatabaseError& error) {
        // The engine's first line says it; the rest repeats the statement.
        QString reason = error.engineText().section(QLatin1Char('\n'), 0, 0).trimmed();
        // SQLSTATE 42501 means the login role may not create the objects. For a configured role R,
        // the reason then ends with the CREATE DATABASE ... OWNER R hint.
        if (error.nativeCode() == QLatin1String(kInsufficientPrivilege))
            reason += QStringLiteral(" (the database must belong to the group role %1: CREATE "
                                     "DATABASE ... OWNER %1)")
                          .arg(settings.database.role);
        return Failure{
            QStringLiteral("Cannot set up the database %1: %2").arg(location.describe(), reason)};
    }
    return location;
}

} // namespace

Expected<DatabaseLocation> initializeDatabase(const HomeFolder& home,
                                              const ProgramSettings& settings,
                                              const OpenOptions& options) {
    auto location = DatabaseLocation::from(home, settings);
    if (!location)
        return Failure{location.error()};
    if (location->dialect == SqlDialect::Postgres)
        return initializeServer(*location, settings, options);
    // The embedded database is readied by opening the data module itself. What is returned is the
    // location that module reports, not the one computed above.
    auto database = TDMVesp::open(home, settings, options);
    if (!database)
        return Failure{database.error()};
    return (*database)->location();
}

} // namespace diurna
