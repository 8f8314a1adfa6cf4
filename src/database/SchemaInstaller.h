#pragma once

#include "database/SqlRunner.h"

namespace diurna {

// Makes sure the connected database holds the clinical schema: an empty database gets the
// tables, indexes and shipped rows; a database of this program is checked for its layout
// version. Anything else (a foreign database, a newer layout) is refused with DatabaseError and
// left exactly as it is. Runs inside the caller's transaction.
class SchemaInstaller {
  public:
    explicit SchemaInstaller(SqlRunner& sql) : sql_(sql) {}

    // Reads only: throws when the database is neither empty nor of a layout this program can
    // use. Run before anything that could write to a file that is not ours.
    void checkCompatible();
    // Installs the schema into an empty database; checks any other and brings an older layout
    // of this program up to the current one.
    void ensureSchema();
    // The layout version stored in the database.
    int storedVersion();

  private:
    QStringList existingTables();
    void install();
    void insertShippedRows();
    void upgrade();

    SqlRunner& sql_;
};

} // namespace diurna
