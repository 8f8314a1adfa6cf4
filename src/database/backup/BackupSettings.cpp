/*
 * Turns the [BACKUP] section into BackupSettings, and makes and recognises the archive file names.
 */
#include "database/backup/BackupSettings.h"

#include <QDir>
#include <QRegularExpression>

namespace diurna {

BackupSettings BackupSettings::from(const Configuration& configuration) {
    const QString section = QStringLiteral("BACKUP");
    BackupSettings settings;
    const QString folder = configuration.text(section, QStringLiteral("Folder"));
    const QDir home(configuration.home().path());
    // A relative Folder is resolved against the home folder, and an empty one gives Backups there.
    // cleanPath removes "." and ".." parts.
    settings.folder = QDir::cleanPath(folder.isEmpty() ? home.filePath(QStringLiteral("Backups"))
                                                       : home.absoluteFilePath(folder));
    // An explicit Daily wins. Without one, daily backups are on only when [DATABASE] dbType is 1.
    if (configuration.contains(section, QStringLiteral("Daily")))
        settings.daily = configuration.integer(section, QStringLiteral("Daily")) != 0;
    else
        settings.daily =
            configuration.integer(QStringLiteral("DATABASE"), QStringLiteral("dbType")) == 1;
    // Keep below 1 is raised to 1, which pruneBackups also enforces.
    settings.keep = std::max(1, configuration.integer(section, QStringLiteral("Keep")));
    return settings;
}

QString backupFileName(const QDateTime& when) {
    return QStringLiteral("diurna-%1.dbk").arg(when.toString(QStringLiteral("yyyy-MM-dd-HHmm")));
}

bool isBackupFileName(const QString& fileName) {
    // Built once. The optional "-N" group accepts the names uniqueTarget numbers.
    static const QRegularExpression pattern(
        QStringLiteral("^diurna-\\d{4}-\\d{2}-\\d{2}-\\d{4}(-\\d+)?\\.dbk$"));
    return pattern.match(fileName).hasMatch();
}

} // namespace diurna
