#pragma once

#include "database/backup/BackupSettings.h"
#include "database/backup/DatabaseBackup.h"
#include "frame/Configuration.h"
#include "frame/Expected.h"

#include <QDate>
#include <QStringList>
#include <optional>

namespace diurna {

// Deletes the oldest archives of the folder beyond `keep` (only names backupFileName() gives:
// an archive kept before a restore or named by hand stays). Returns the deleted paths.
QStringList pruneBackups(const QString& folder, int keep);

// True when [BACKUP] Daily is on and the folder holds no archive of `today` yet.
bool dailyBackupDue(const BackupSettings& settings, const QDate& today);

// At the first start of a day: one backup when due, then the old generations go. nullopt when
// none was due.
std::optional<Expected<BackupMade>> runDailyBackup(const Configuration& configuration,
                                                   const QDate& today,
                                                   const OpenOptions& options = {});

} // namespace diurna
