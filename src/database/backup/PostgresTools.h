#pragma once

#include "database/DatabaseLocation.h"
#include "frame/Expected.h"

#include <QByteArray>
#include <QStringList>

namespace diurna {

// Runs pg_dump, pg_restore or psql against the location with the program's own libpq settings:
// host, port, user and database go through libpq's environment (never through a connection
// string, so no configured value can add options), the password comes from ~/.pgpass or the
// service file, never a prompt. Returns the tool's standard output; a failure carries the
// tool's own first lines (a version mismatch names both versions there).
Expected<QByteArray> runPostgresTool(const QString& tool, const QStringList& arguments,
                                     const DatabaseLocation& location);

} // namespace diurna
