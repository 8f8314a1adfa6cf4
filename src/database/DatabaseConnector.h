#pragma once

#include "database/ConnectionHandle.h"
#include "database/DatabaseLocation.h"
#include "database/OpenOptions.h"
#include "frame/Expected.h"

namespace diurna {

// Opens the connection to the location; a failure names the database and says why.
Expected<ConnectionHandle> connectDatabase(const DatabaseLocation& location,
                                           const OpenOptions& options);
Expected<ConnectionHandle> connectSqlite(const DatabaseLocation& location,
                                         const OpenOptions& options);
Expected<ConnectionHandle> connectPostgres(const DatabaseLocation& location,
                                           const OpenOptions& options);

// The libpq options of every server connection: time-outs and keepalives (OpenOptions).
QString postgresConnectOptions(const OpenOptions& options);

// The sentence for a failure while opening: the location, then the reason in plain words.
QString openFailureText(const DatabaseLocation& location, const QString& reason);
// The reason a SQLite file could not be used, from the engine's result code and text.
QString sqliteFailureReason(const QString& nativeCode, const QString& engineText);

} // namespace diurna
