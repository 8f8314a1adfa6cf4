#pragma once

#include "database/OpenOptions.h"
#include "frame/Expected.h"
#include "frame/HomeFolder.h"

#include <QString>
#include <functional>

namespace diurna {

struct RestoreDone {
    QString keptDatabase;      // the earlier database: a dated .bak file or a backup archive
    QString keptConfiguration; // the earlier Init.dat, dated
};

// Puts an archive of createBackup() in place on `home`. Refused while a copy of the program owns
// the home folder; holds the single-copy lock itself meanwhile, so none starts halfway. The
// archive is checked whole first (check sum, the database's own integrity check or pg_restore's
// list, a layout version this program knows); a damaged, foreign or newer one changes nothing.
// The earlier database and configuration are kept, dated. The configuration comes back except
// the workstation identifier, which stays this machine's.
//
// On a server the restore is the administrator's work: it connects with the configured login
// (a member of the group role), is refused while other sessions use the database (naming
// them), keeps the current data as a backup archive first and restores in one transaction as
// the group role, so every object belongs to the group.
//
// `progress` hears the percentage done (0 to 100) where the work allows counting: the check of
// the archive and the copy of an embedded database out of it. It is called on the restoring
// thread.
using RestoreProgress = std::function<void(int percent)>;
Expected<RestoreDone> restoreBackup(const HomeFolder& home, const QString& archivePath,
                                    const OpenOptions& options = {},
                                    const RestoreProgress& progress = {});

} // namespace diurna
