#pragma once

#include "frame/Configuration.h"

#include <QDateTime>
#include <QString>

namespace diurna {

// [BACKUP]: where archives go, whether one is taken at the first start of a day, and how many
// of those are kept.
struct BackupSettings {
    QString folder; // absolute; Backups/ in the home folder unless [BACKUP] Folder names one
    bool daily = true;
    int keep = 14;

    // Daily defaults to on for the embedded database only: a shared server is the
    // administrator's to back up, usually on the server itself.
    static BackupSettings from(const Configuration& configuration);
};

// diurna-YYYY-MM-DD-HHMM.dbk, in local time.
QString backupFileName(const QDateTime& when);
// True for the names backupFileName() gives (and their "-N" variants).
bool isBackupFileName(const QString& fileName);

} // namespace diurna
