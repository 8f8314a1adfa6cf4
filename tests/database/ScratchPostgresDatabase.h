#pragma once

#include "frame/ProgramSettings.h"

#include <QString>

namespace diurna::test {

// True when scripts/test (or the developer) has started a test server: DIURNA_TEST_PG_HOST
// and friends are set and PGPASSFILE holds the test role's password.
bool postgresAvailable();

// The group role that owns the tables on the test server (scripts/postgres), or the test role
// itself when the server has none.
QString testGroupRole();
// The second login role of the test server, member of the group; empty when there is none.
QString secondTestRole();

// A database of its own on the test server, so that tests running in parallel never meet;
// dropped when the object goes. It belongs to the group role, as a practice's would, and holds
// the tables `diurna-cli db init` makes, unless the test asks for an empty one.
class ScratchPostgresDatabase {
  public:
    enum class Tables { Installed, None };
    explicit ScratchPostgresDatabase(Tables tables = Tables::Installed);
    ~ScratchPostgresDatabase();
    ScratchPostgresDatabase(const ScratchPostgresDatabase&) = delete;
    ScratchPostgresDatabase& operator=(const ScratchPostgresDatabase&) = delete;

    const QString& name() const { return name_; }
    // [DATABASE] settings that reach this database as the test role, with the group role.
    ProgramSettings::Database settings() const;

  private:
    QString name_;
};

} // namespace diurna::test
