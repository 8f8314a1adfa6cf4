/*
 * Produces a backup archive from the live configuration and the clinical database. createBackup
 * resolves the database location and the target path, then takes a snapshot copy into a scratch
 * folder beside the target: VACUUM INTO for SQLite, pg_dump for PostgreSQL. It then writes an
 * archive of three entries: a manifest with dialect, layout version and creation time; the
 * configuration text passed through xorBytes with the build key; and the database copy. The
 * scratch folder goes away when its QTemporaryDir leaves scope, after the archive is written.
 */
#include "database/backup/DatabaseBackup.h"

#include "database/ConnectionHandle.h"
#include "database/DatabaseConnector.h"
#include "database/DatabaseLocation.h"
#include "database/SchemaCatalogue.h"
#include "database/backup/BackupArchive.h"
#include "database/backup/BackupSettings.h"
#include "database/backup/PostgresTools.h"
#include "frame/BuildConstants.h"
#include "frame/ProgramSettings.h"
#include "frame/Scrambler.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace diurna {
namespace {

// Owner read, write and search only, for a folder created here.
constexpr QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

QString sqlError(const QSqlQuery& query) {
    return query.lastError().text().simplified();
}

// The embedded database read in one snapshot into `copy`; returns its layout version.
Expected<int> copySqlite(const DatabaseLocation& location, const QString& copy,
                         const OpenOptions& options) {
    // The check happens before connecting, so a missing file is reported as such rather than as a
    // connection failure.
    if (!QFileInfo(location.sqliteFile).isFile())
        return Failure{
            QStringLiteral("there is no database to back up at %1").arg(location.sqliteFile)};
    auto connection = connectSqlite(location, options);
    if (!connection)
        return Failure{connection.error()};
    QSqlQuery vacuum(connection->database());
    // The target path is bound as a parameter, not spliced into the SQL text, so quotes in the
    // path cannot break the statement.
    vacuum.prepare(QStringLiteral("VACUUM INTO :target"));
    vacuum.bindValue(QStringLiteral(":target"), copy);
    if (!vacuum.exec())
        return Failure{QStringLiteral("cannot copy the database %1: %2")
                           .arg(location.sqliteFile, sqlError(vacuum))};
    QSqlQuery version(connection->database());
    // The version is read on the same connection after the copy and goes into the manifest.
    if (!version.exec(QStringLiteral("SELECT MAX(Version) FROM SchemaVersion")) || !version.next())
        return Failure{QStringLiteral("%1 is not a Diurna database: %2")
                           .arg(location.sqliteFile, sqlError(version))};
    return version.value(0).toInt();
}

Expected<int> dumpPostgres(const DatabaseLocation& location, const QString& dump,
                           const OpenOptions& options) {
    // The layout version first: a dump taken after an upgrade by another workstation would only
    // be newer, which the restore checks on the dump itself as well.
    auto connection = connectPostgres(location, options);
    if (!connection)
        return Failure{connection.error()};
    QSqlQuery version(connection->database());
    if (!version.exec(QStringLiteral("SELECT MAX(Version) FROM SchemaVersion")) || !version.next())
        return Failure{QStringLiteral("%1 holds no Diurna tables: %2")
                           .arg(location.describe(), sqlError(version))};
    // Read before the dump, so a dump taken after a later upgrade holds a version that is at least
    // this one.
    const int layout = version.value(0).toInt();
    // Custom format, so pg_restore can list the dump and restore it selectively.
    auto dumped = runPostgresTool(
        QStringLiteral("pg_dump"),
        {QStringLiteral("--format=custom"), QStringLiteral("--file=%1").arg(dump)}, location);
    if (!dumped)
        return Failure{dumped.error()};
    return layout;
}

bool sameFileSystem(const QString& a, const QString& b) {
    struct stat first {
    }, second{};
    // Two paths share a file system when stat gives the same st_dev. A failed stat on either path
    // counts as not the same.
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev;
}

QString uniqueTarget(const QString& folder) {
    const QString base = backupFileName(QDateTime::currentDateTime());
    QString path = QDir(folder).filePath(base);
    // A name already present gets "-2", then "-3" and so on, until one is free.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(
            QString(base).replace(QStringLiteral(".dbk"), QStringLiteral("-%1.dbk").arg(n)));
    return path;
}

} // namespace

Expected<Configuration> liveConfiguration(const HomeFolder& home) {
    auto configuration = Configuration::load(home);
    // The result of reloadPlain is dropped: when Init.tin cannot be read, the values loaded from
    // Init.dat stand.
    if (configuration && QFileInfo::exists(home.initTin()))
        (void)configuration->reloadPlain(); // a broken hand edit leaves Init.dat's values
    return configuration;
}

Expected<BackupMade> createBackup(const Configuration& configuration, const QString& target,
                                  const OpenOptions& options) {
    const HomeFolder& home = configuration.home();
    auto location = DatabaseLocation::from(home, loadProgramSettings(configuration));
    if (!location)
        return Failure{location.error()};
    const BackupSettings settings = BackupSettings::from(configuration);
    QString path = target;
    // Only an empty target uses [BACKUP] Folder. A folder created here is owner-only, and an
    // existing one keeps its rights.
    if (path.isEmpty()) {
        if (!QFileInfo::exists(settings.folder)) {
            if (!QDir().mkpath(settings.folder))
                return Failure{
                    QStringLiteral("cannot create the backup folder %1").arg(settings.folder)};
            QFile::setPermissions(settings.folder, kPrivateFolder);
        }
        path = uniqueTarget(settings.folder);
    }
    // Made absolute so that its folder can be taken and checked, also for a relative target given
    // by the caller.
    path = QFileInfo(path).absoluteFilePath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        return Failure{QStringLiteral("the backup folder %1 does not exist").arg(folder)};

    // The copy is made beside the archive, so that a full disk shows before the rename.
    QTemporaryDir scratch(QDir(folder).filePath(QStringLiteral(".diurna-backup-XXXXXX")));
    if (!scratch.isValid())
        return Failure{QStringLiteral("cannot write in the backup folder %1: %2")
                           .arg(folder, scratch.errorString())};
    const bool sqlite = location->dialect == SqlDialect::Sqlite;
    const QString entryName = QString::fromLatin1(sqlite ? kSqliteEntry : kPostgresEntry);
    const QString copy = scratch.filePath(entryName);
    // Both branches return the layout version, which goes into the manifest.
    auto layout =
        sqlite ? copySqlite(*location, copy, options) : dumpPostgres(*location, copy, options);
    if (!layout)
        return Failure{layout.error()};

    const QString manifest =
        QStringLiteral("[BACKUP]\nDialect=%1\nSchemaVersion=%2\nCreated=%3\n")
            .arg(sqlite ? QStringLiteral("sqlite") : QStringLiteral("postgresql"))
            .arg(*layout)
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // The manifest and configuration are built in memory. The database entry is streamed from the
    // scratch copy.
    const std::vector<ArchiveSource> sources{
        {QString::fromLatin1(kManifestEntry), QString(), manifest.toUtf8()},
        {QString::fromLatin1(kConfigurationEntry), QString(),
         xorBytes(configuration.document().toText(), build::kConfigurationKey)},
        {entryName, copy, QByteArray()},
    };
    if (auto written = writeBackupArchive(path, sources); !written)
        return Failure{written.error()};
    BackupMade made;
    made.file = path;
    // Only worked out for SQLite; for a server database the field stays false.
    made.sameFileSystem = sqlite && sameFileSystem(folder, QFileInfo(location->sqliteFile).path());
    return made;
}

} // namespace diurna
