/*
 * Finds the archives in a backup folder whose names pass isBackupFileName, orders them oldest
 * first by the stamp in the name, and uses that order both to prune old archives and to tell
 * whether today's daily backup is still owed. runDailyBackup joins the two: it backs up only when
 * one is due, and prunes only after that backup succeeded.
 */
#include "database/backup/BackupGenerations.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace diurna {
namespace {

// Date and time of the name, then the "-N" of a second archive in the same minute.
QString generationKey(const QString& fileName) {
    // "diurna-" is 7 characters and the stamp 15. mid(22) minus the 4 characters of ".dbk" leaves
    // "" or a suffix such as "-3".
    const QString stampPart = fileName.mid(7, 15); // after "diurna-": YYYY-MM-DD-HHMM
    const QString rest = fileName.mid(22).chopped(4);
    const int n = rest.startsWith(QLatin1Char('-')) ? rest.mid(1).toInt() : 1;
    // A name without a suffix counts as 1, so it sorts before its "-2". Padding to 6 digits keeps
    // "-10" after "-9" in string order.
    return stampPart + QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

QStringList generations(const QString& folder) {
    QStringList names;
    for (const QString& name :
         QDir(folder).entryList({QStringLiteral("diurna-*.dbk")}, QDir::Files))
        if (isBackupFileName(name))
            names << name;
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return generationKey(a) < generationKey(b);
    });
    return names;
}

} // namespace

QStringList pruneBackups(const QString& folder, int keep) {
    QStringList names = generations(folder);
    QStringList deleted;
    const QDir dir(folder);
    // Keeps the newest max(keep, 1) names, so keep 0 or below still keeps one. For example, 16
    // archives with keep 14 delete indexes 0 and 1. A removal that fails is simply left out of the
    // result.
    for (qsizetype i = 0; i + std::max(keep, 1) < names.size(); ++i) {
        const QString path = dir.filePath(names[i]);
        if (QFile::remove(path))
            deleted << path;
    }
    return deleted;
}

bool dailyBackupDue(const BackupSettings& settings, const QDate& today) {
    if (!settings.daily)
        return false;
    // Today's ISO date as a prefix matches every archive of that day, including its "-N" variants.
    const QString prefix = QStringLiteral("diurna-%1-").arg(today.toString(Qt::ISODate));
    const QStringList names = generations(settings.folder);
    return std::none_of(names.begin(), names.end(),
                        [&](const QString& name) { return name.startsWith(prefix); });
}

std::optional<Expected<BackupMade>> runDailyBackup(const Configuration& configuration,
                                                   const QDate& today, const OpenOptions& options) {
    const BackupSettings settings = BackupSettings::from(configuration);
    if (!dailyBackupDue(settings, today))
        return std::nullopt;
    auto made = createBackup(configuration, QString(), options);
    // Pruning only follows a successful backup, so a failed one does not cost an old generation.
    if (made)
        pruneBackups(settings.folder, settings.keep);
    return made;
}

} // namespace diurna
