/*
 * Turns the [DATABASE] settings into a location and formats it for messages. dbType 1 places
 * abpm.sqlite in the home data folder. dbType 2 copies host, port, database name and user, and
 * requires a database name; any other dbType is a failure that names the value.
 */
#include "database/DatabaseLocation.h"

#include <QDir>

namespace diurna {

Expected<DatabaseLocation> DatabaseLocation::from(const HomeFolder& home,
                                                  const ProgramSettings& settings) {
    DatabaseLocation location;
    switch (settings.database.dbType) {
    case 1:
        location.dialect = SqlDialect::Sqlite;
        location.sqliteFile = QDir(home.dataDir()).filePath(QStringLiteral("abpm.sqlite"));
        return location;
    case 2:
        location.dialect = SqlDialect::Postgres;
        location.host = settings.database.host;
        location.port = settings.database.port;
        location.databaseName = settings.database.name;
        location.user = settings.database.user;
        if (location.databaseName.isEmpty())
            return Failure{
                QStringLiteral("no PostgreSQL database is named in [DATABASE] Database")};
        return location;
    default:
        return Failure{QStringLiteral("[DATABASE] dbType %1 is not a known database type (1 the "
                                      "embedded database, 2 PostgreSQL)")
                           .arg(settings.database.dbType)};
    }
}

QString DatabaseLocation::describe() const {
    if (dialect == SqlDialect::Sqlite)
        return sqliteFile;
    const QString userPart = user.isEmpty() ? QString() : user + QLatin1Char('@');
    const QString portPart = port > 0 ? QLatin1Char(':') + QString::number(port) : QString();
    return QStringLiteral("postgresql://%1%2%3/%4").arg(userPart, host, portPart, databaseName);
}

} // namespace diurna
