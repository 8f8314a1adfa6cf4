#include "database/DatabaseConnector.h"

#include <QSqlError>

namespace diurna {

QString postgresConnectOptions(const OpenOptions& options) {
    return QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=%2;"
                          "keepalives_interval=%3;keepalives_count=%4;tcp_user_timeout=%5;"
                          "application_name=diurna")
        .arg(options.connectTimeout.count())
        .arg(options.keepaliveIdle.count())
        .arg(options.keepaliveInterval.count())
        .arg(options.keepaliveCount)
        .arg(options.userTimeout.count());
}

Expected<ConnectionHandle> connectPostgres(const DatabaseLocation& location,
                                           const OpenOptions& options) {
    ConnectionHandle handle(QStringLiteral("QPSQL"));
    QSqlDatabase& database = handle.database();
    if (!handle.database().isValid())
        return Failure{
            openFailureText(location, QStringLiteral("the PostgreSQL driver is missing"))};
    // Empty host and user leave libpq its own defaults (PGHOST, PGSERVICE, the local socket, the
    // login name). No password is ever set here: libpq reads ~/.pgpass or the service file.
    if (!location.host.isEmpty())
        database.setHostName(location.host);
    if (location.port > 0)
        database.setPort(location.port);
    database.setDatabaseName(location.databaseName);
    if (!location.user.isEmpty())
        database.setUserName(location.user);
    database.setConnectOptions(postgresConnectOptions(options));
    if (!database.open()) {
        // libpq words its failures over several lines; the message is one.
        QString reason = database.lastError().databaseText().simplified();
        if (reason.isEmpty())
            reason = database.lastError().text().simplified();
        return Failure{openFailureText(location, reason)};
    }
    return handle;
}

} // namespace diurna
