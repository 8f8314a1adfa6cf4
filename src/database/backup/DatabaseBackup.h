#pragma once

#include "database/OpenOptions.h"
#include "frame/Configuration.h"
#include "frame/Expected.h"

#include <QString>

namespace diurna {

// Names of the entries inside an archive.
inline constexpr const char* kManifestEntry = "manifest";
inline constexpr const char* kConfigurationEntry = "Init.dat";
inline constexpr const char* kSqliteEntry = "abpm.sqlite";
inline constexpr const char* kPostgresEntry = "diurna.pgdump";

struct BackupMade {
    QString file;
    // The archive lies on the file system of the database: it survives no disk failure.
    bool sameFileSystem = false;
};

// A consistent copy of the clinical database and the configuration while the program (or
// another workstation) may be writing. The embedded database is copied with VACUUM INTO, which
// reads one snapshot: a download committing meanwhile is in the copy whole or not at all. A
// server database is dumped by pg_dump, which also reads one snapshot. `configuration` is the
// live one (Init.tin taken in while the program runs). `target` empty: a new name in
// [BACKUP] Folder.
Expected<BackupMade> createBackup(const Configuration& configuration,
                                  const QString& target = QString(),
                                  const OpenOptions& options = {});

// The configuration as the running program sees it: Init.dat, overlaid with Init.tin when a
// session has laid it out.
Expected<Configuration> liveConfiguration(const HomeFolder& home);

} // namespace diurna
