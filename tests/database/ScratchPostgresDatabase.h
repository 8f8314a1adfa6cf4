#pragma once

#include "frame/ProgramSettings.h"

#include <QString>

namespace diurna::test {

// True when scripts/test (or the developer) has started a test server: DIURNA_TEST_PG_HOST
// and friends are set and PGPASSFILE holds the test role's password.
bool postgresAvailable();

// A database of its own on the test server, so that tests running in parallel never meet;
// dropped when the object goes.
class ScratchPostgresDatabase {
  public:
    ScratchPostgresDatabase();
    ~ScratchPostgresDatabase();
    ScratchPostgresDatabase(const ScratchPostgresDatabase&) = delete;
    ScratchPostgresDatabase& operator=(const ScratchPostgresDatabase&) = delete;

    const QString& name() const { return name_; }
    // [DATABASE] settings that reach this database.
    ProgramSettings::Database settings() const;

  private:
    QString name_;
};

} // namespace diurna::test
