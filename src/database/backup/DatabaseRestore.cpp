/*
 * Restores a home folder's database and configuration from a backup archive. restoreBackup takes
 * the instance lock so that no session runs on the home folder. It checks the archive's digest,
 * manifest, configuration and layout version, and matches its dialect against the configured one
 * before handing off to restoreSqlite or restorePostgres. Each of those checks the extracted
 * database before touching the live one, keeps the current data as a renamed file or a fresh
 * archive, puts the restored database in place, and only then rewrites Init.dat. Progress runs in
 * percent: up to 45 for the archive check, up to 90 for the SQLite copy, and 100 on success.
 */
#include "database/backup/DatabaseRestore.h"

#include "database/ConnectionHandle.h"
#include "database/DatabaseConnector.h"
#include "database/DatabaseError.h"
#include "database/DatabaseLocation.h"
#include "database/SchemaCatalogue.h"
#include "database/ServerSchema.h"
#include "database/backup/BackupArchive.h"
#include "database/backup/BackupSettings.h"
#include "database/backup/DatabaseBackup.h"
#include "database/backup/PostgresTools.h"
#include "frame/AtomicFile.h"
#include "frame/BuildConstants.h"
#include "frame/Configuration.h"
#include "frame/IniDocument.h"
#include "frame/InstanceLock.h"
#include "frame/ProgramSettings.h"
#include "frame/RuntimeSockets.h"
#include "frame/Scrambler.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace diurna {
namespace {

// Keys that stay this machine's own: their current values replace the archive's.
const QString kWorkstationKeys[] = {QStringLiteral("Workstation"),
                                    QStringLiteral("WorkstationMachine")};

QString stamp() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
}

// `path`.STAMP.bak, numbered when a restore in the same second already left one.
QString keptName(const QString& path) {
    const QString base = path + QLatin1Char('.') + stamp();
    QString name = base + QStringLiteral(".bak");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QStringLiteral("-%1.bak").arg(n);
    return name;
}

// What checkArchive hands on: the opened archive, the dialect named in the manifest, and the
// configuration parsed from xorBytes of the entry.
struct CheckedArchive {
    BackupArchive archive;
    QString dialect;
    IniDocument configuration;
};

// Percentages of a restore: the archive's check first, then the copy of the embedded database.
constexpr int kCheckedPercent = 45;
// The first 45 percent belong to the digest pass, 45 to 90 to extracting the SQLite copy, and 100
// is reported at the end.
constexpr int kCopiedPercent = 90;

// A copy's bytes as a part of the percentages from `from` to `to`; each percentage told once.
CopyProgress percentBetween(const RestoreProgress& progress, int from, int to) {
    if (!progress)
        return {};
    // For example, from 45 to 90 with 512 of 1024 bytes done gives 45 + 45*512/1024 = 67. `last`
    // starts at -1, so the first call always reports, and a total of 0 maps straight to `to`.
    return [progress, from, to, last = -1](qint64 done, qint64 total) mutable {
        const int percent =
            from + static_cast<int>(total > 0 ? (to - from) * done / total : to - from);
        if (percent != last)
            progress(last = percent);
    };
}

Expected<CheckedArchive> checkArchive(const QString& path, const RestoreProgress& progress) {
    auto archive = BackupArchive::open(path, percentBetween(progress, 0, kCheckedPercent));
    if (!archive)
        return Failure{archive.error()};
    const auto unusable = [&](const QString& why) {
        return Failure{QStringLiteral("%1 is not a usable backup: %2").arg(path, why)};
    };
    // Both entries are read whole into memory. A missing one fails the check here.
    auto manifestText = archive->read(QString::fromLatin1(kManifestEntry));
    auto configText = archive->read(QString::fromLatin1(kConfigurationEntry));
    if (!manifestText || !configText)
        return unusable(QStringLiteral("it lacks the manifest or the configuration"));
    auto manifest = IniDocument::parse(*manifestText);
    if (!manifest)
        return unusable(manifest.error());
    auto configuration = IniDocument::parse(xorBytes(*configText, build::kConfigurationKey));
    if (!configuration)
        return unusable(QStringLiteral("its configuration is damaged"));
    // A missing or non-numeric SchemaVersion reads as 0, which passes this check. checkSqliteCopy
    // and dumpLayoutVersion check the database itself later.
    const int layout = manifest->value(QStringLiteral("BACKUP"), QStringLiteral("SchemaVersion"))
                           .value_or(QString())
                           .toInt();
    if (layout > kSchemaVersion)
        return unusable(QStringLiteral("it holds a database of layout version %1, newer than "
                                       "this program's %2; restore it with a newer version")
                            .arg(layout)
                            .arg(kSchemaVersion));
    return CheckedArchive{
        std::move(*archive),
        manifest->value(QStringLiteral("BACKUP"), QStringLiteral("Dialect")).value_or(QString()),
        std::move(*configuration)};
}

// SQLite's own integrity check and the layout version, on the extracted copy.
Outcome checkSqliteCopy(const QString& copy, const QString& archivePath) {
    // Read-only, so the checks cannot change the copy that is about to become the live database.
    ConnectionHandle handle(QStringLiteral("QSQLITE"));
    handle.database().setDatabaseName(copy);
    handle.database().setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    const auto unusable = [&](const QString& why) {
        return Failure{QStringLiteral("%1 is not a usable backup: %2").arg(archivePath, why)};
    };
    if (!handle.database().open())
        return unusable(handle.database().lastError().text().simplified());
    QSqlQuery check(handle.database());
    // integrity_check returns a single row "ok" when the database is sound. Anything else counts
    // as damaged.
    if (!check.exec(QStringLiteral("PRAGMA integrity_check")) || !check.next() ||
        check.value(0).toString() != QLatin1String("ok"))
        return unusable(QStringLiteral("its database is damaged"));
    QSqlQuery version(handle.database());
    if (!version.exec(QStringLiteral("SELECT MAX(Version) FROM SchemaVersion")) || !version.next())
        return unusable(QStringLiteral("its database is not a Diurna database"));
    // The version is checked on the copy itself as well as in the manifest.
    if (version.value(0).toInt() > kSchemaVersion)
        return unusable(QStringLiteral("its database has layout version %1, newer than this "
                                       "program's %2")
                            .arg(version.value(0).toInt())
                            .arg(kSchemaVersion));
    return succeeded();
}

// The highest layout version in the dump's SchemaVersion rows, read with pg_restore.
Expected<int> dumpLayoutVersion(const QString& dump, const DatabaseLocation& location) {
    // Writes the schemaversion table's data as an SQL script to standard output, which is then
    // scanned here.
    auto script =
        runPostgresTool(QStringLiteral("pg_restore"),
                        {QStringLiteral("--data-only"), QStringLiteral("--table=schemaversion"),
                         QStringLiteral("--file=-"), dump},
                        location);
    if (!script)
        return Failure{script.error()};
    int highest = -1;
    bool inCopy = false;
    // Lines between "COPY ..." and "\." are data rows. Each is read as a number and the highest is
    // kept. -1 remains when no row is found.
    for (const QByteArray& line : script->split('\n')) {
        if (line.startsWith("COPY "))
            inCopy = true;
        else if (line == "\\.")
            inCopy = false;
        else if (inCopy)
            highest = std::max(highest, line.trimmed().toInt());
    }
    if (highest < 0)
        return Failure{QStringLiteral("the dump holds no Diurna tables")};
    return highest;
}

// The archive's configuration with this machine's workstation identifier, written in place.
Expected<QString> restoreConfiguration(const HomeFolder& home, IniDocument restored) {
    // If the current configuration cannot be loaded, the workstation keys are set empty.
    auto current = Configuration::load(home);
    for (const QString& key : kWorkstationKeys)
        restored.setValue(QStringLiteral("DATABASE"), key,
                          current ? current->text(QStringLiteral("DATABASE"), key) : QString());
    QString kept;
    // The current Init.dat is copied, not moved, so it stays in place until the atomic write
    // replaces it.
    if (QFileInfo::exists(home.initDat())) {
        kept = keptName(home.initDat());
        if (!QFile::copy(home.initDat(), kept))
            return Failure{QStringLiteral("cannot keep the configuration as %1").arg(kept)};
        QFile::setPermissions(kept, kPrivateFile);
    }
    if (auto written = writeFileAtomically(home.initDat(),
                                           xorBytes(restored.toText(), build::kConfigurationKey));
        !written)
        return Failure{written.error()};
    // A plain copy left by a session that ended abnormally would be trusted over Init.dat.
    QFile::remove(home.initTin());
    // The path of the kept copy, or empty when there was no Init.dat.
    return kept;
}

// Folds the journal into the database so that the kept file is whole on its own.
void checkpoint(const DatabaseLocation& location, const OpenOptions& options) {
    // Failure to connect is ignored: the rename below then takes the -wal and -shm files along.
    auto connection = connectSqlite(location, options);
    if (connection)
        QSqlQuery(connection->database()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

Expected<RestoreDone> restoreSqlite(const HomeFolder& home, const DatabaseLocation& location,
                                    CheckedArchive& checked, const QString& archivePath,
                                    const OpenOptions& options, const RestoreProgress& progress) {
    // A missing data folder is created owner-only.
    const QString dataDir = QFileInfo(location.sqliteFile).absolutePath();
    if (!QFileInfo::exists(dataDir)) {
        if (!QDir().mkpath(dataDir))
            return Failure{QStringLiteral("cannot create %1").arg(dataDir)};
        QFile::setPermissions(dataDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
    }
    // The scratch folder sits inside the data folder, so the final rename stays on one file
    // system.
    QTemporaryDir scratch(QDir(dataDir).filePath(QStringLiteral(".diurna-restore-XXXXXX")));
    if (!scratch.isValid())
        return Failure{
            QStringLiteral("cannot write in %1: %2").arg(dataDir, scratch.errorString())};
    const QString copy = scratch.filePath(QString::fromLatin1(kSqliteEntry));
    // This extraction fills the 45 to 90 percent range.
    if (auto extracted =
            checked.archive.extract(QString::fromLatin1(kSqliteEntry), copy,
                                    percentBetween(progress, kCheckedPercent, kCopiedPercent));
        !extracted)
        return Failure{extracted.error()};
    // The copy is proven sound before any live file is touched.
    if (auto sound = checkSqliteCopy(copy, archivePath); !sound)
        return Failure{sound.error()};

    RestoreDone done;
    if (QFileInfo::exists(location.sqliteFile)) {
        // The journal is folded in first, so the renamed file is whole without its -wal.
        checkpoint(location, options);
        done.keptDatabase = keptName(location.sqliteFile);
        if (!QFile::rename(location.sqliteFile, done.keptDatabase))
            return Failure{
                QStringLiteral("cannot keep the current database as %1").arg(done.keptDatabase)};
        // A journal the checkpoint could not fold in stays with the file it belongs to.
        for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
            if (QFileInfo::exists(location.sqliteFile + suffix))
                QFile::rename(location.sqliteFile + suffix, done.keptDatabase + suffix);
    }
    // If the restored copy cannot be moved in, the kept main file is renamed back so the database
    // path is filled again.
    if (!QFile::rename(copy, location.sqliteFile)) {
        if (!done.keptDatabase.isEmpty())
            QFile::rename(done.keptDatabase, location.sqliteFile);
        return Failure{QStringLiteral("cannot put the restored database in place at %1")
                           .arg(location.sqliteFile)};
    }
    // The configuration is rewritten only once the database is in place.
    auto kept = restoreConfiguration(home, std::move(checked.configuration));
    if (!kept)
        return Failure{kept.error()};
    done.keptConfiguration = *kept;
    return done;
}

// Other sessions on the database, as "user (application, address)".
Expected<QStringList> otherSessions(QSqlDatabase& database) {
    QSqlQuery query(database);
    // pg_backend_pid() leaves out this connection's own session.
    if (!query.exec(QStringLiteral(
            "SELECT usename, application_name, COALESCE(host(client_addr), 'local') FROM "
            "pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()")))
        return Failure{query.lastError().text().simplified()};
    QStringList sessions;
    while (query.next()) {
        const QString application = query.value(1).toString();
        // For example, a row with no application name and no client address gives "name (local)".
        sessions << QStringLiteral("%1 (%2%3)")
                        .arg(query.value(0).toString(),
                             application.isEmpty() ? QString() : application + QStringLiteral(", "),
                             query.value(2).toString());
    }
    return sessions;
}

// The database name as a libpq connection string value: quoted, so that nothing in it is read
// as another option.
QString quotedConnInfo(const QString& value) {
    QString escaped = value;
    // Backslashes are doubled first, so the escapes added for quotes are not doubled again. For
    // example, a'b becomes dbname='a\'b'.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QStringLiteral("dbname='%1'").arg(escaped);
}

Expected<RestoreDone> restorePostgres(const HomeFolder& home, const Configuration& configuration,
                                      const DatabaseLocation& location, CheckedArchive& checked,
                                      const QString& archivePath, const OpenOptions& options) {
    QString role;
    try {
        // groupRoleIdentifier reports an unusable role by throwing DatabaseError. That exception
        // is turned into a Failure here.
        role = groupRoleIdentifier(loadProgramSettings(configuration).database.role);
    } catch (const DatabaseError& error) {
        return Failure{error.message()};
    }
    // The system temporary folder: the dump is only read by pg_restore and never renamed into
    // place.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return Failure{
            QStringLiteral("cannot make a temporary folder: %1").arg(scratch.errorString())};
    const QString dump = scratch.filePath(QString::fromLatin1(kPostgresEntry));
    if (auto extracted = checked.archive.extract(QString::fromLatin1(kPostgresEntry), dump);
        !extracted)
        return Failure{extracted.error()};
    // --list only reads the dump's table of contents, so a dump pg_restore cannot parse is refused
    // before anything else.
    if (auto listed = runPostgresTool(QStringLiteral("pg_restore"),
                                      {QStringLiteral("--list"), dump}, location);
        !listed)
        return Failure{
            QStringLiteral("%1 is not a usable backup: %2").arg(archivePath, listed.error())};
    auto layout = dumpLayoutVersion(dump, location);
    if (!layout)
        return Failure{
            QStringLiteral("%1 is not a usable backup: %2").arg(archivePath, layout.error())};
    if (*layout > kSchemaVersion)
        return Failure{QStringLiteral("%1 holds a database of layout version %2, newer than this "
                                      "program's %3")
                           .arg(archivePath)
                           .arg(*layout)
                           .arg(kSchemaVersion)};
    {
        // Kept in its own block, so this connection object is gone before the backup and
        // pg_restore run.
        auto connection = connectPostgres(location, options);
        if (!connection)
            return Failure{connection.error()};
        auto sessions = otherSessions(connection->database());
        if (!sessions)
            return Failure{sessions.error()};
        // Any other session aborts the restore, with the list of sessions in the message.
        if (!sessions->isEmpty())
            return Failure{QStringLiteral("%1 is in use by %2; they must close the program first")
                               .arg(location.describe(), sessions->join(QStringLiteral(", ")))};
    }
    RestoreDone done;
    // The mkpath result is not checked here: createBackup reports a folder that is still missing.
    const QString folder = BackupSettings::from(configuration).folder;
    QDir().mkpath(folder);
    // A full archive of the current data, named "diurna-before-restore.<stamp>.bak". That name
    // does not match the "diurna-*.dbk" filter, so pruneBackups leaves it alone.
    auto before = createBackup(
        configuration, keptName(QDir(folder).filePath(QStringLiteral("diurna-before-restore"))),
        options);
    if (!before)
        return Failure{
            QStringLiteral("the current data could not be kept, nothing was restored: %1")
                .arg(before.error())};
    done.keptDatabase = before->file;
    // One transaction: a failure halfway leaves the database as it was. Made as the group role,
    // so every table, sequence and right belongs to the group as db init leaves them.
    if (auto restored = runPostgresTool(
            QStringLiteral("pg_restore"),
            {QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--no-owner"),
             QStringLiteral("--role=%1").arg(role), QStringLiteral("--single-transaction"),
             QStringLiteral("--exit-on-error"),
             QStringLiteral("--dbname=%1").arg(quotedConnInfo(location.databaseName)), dump},
            location);
        !restored)
        return Failure{restored.error()};
    // Init.dat is rewritten only after pg_restore succeeded.
    auto kept = restoreConfiguration(home, std::move(checked.configuration));
    if (!kept)
        return Failure{kept.error()};
    done.keptConfiguration = *kept;
    return done;
}

} // namespace

Expected<RestoreDone> restoreBackup(const HomeFolder& home, const QString& archivePath,
                                    const OpenOptions& options, const RestoreProgress& progress) {
    // The lock object lives until this function returns, covering the whole restore.
    auto lock = InstanceLock::tryAcquire(instanceLockPath(home));
    if (!lock)
        return Failure{lock.error()};
    // The lock was taken by another instance, which means the program is running on this home
    // folder.
    if (!lock->held())
        return Failure{QStringLiteral("the program is running on %1; close it before a restore")
                           .arg(home.path())};
    // The archive is checked before the configuration is loaded, so a broken archive is reported
    // first.
    auto checked = checkArchive(archivePath, progress);
    if (!checked)
        return Failure{checked.error()};
    auto configuration = Configuration::load(home);
    if (!configuration)
        return Failure{configuration.error()};
    auto location = DatabaseLocation::from(home, loadProgramSettings(*configuration));
    if (!location)
        return Failure{location.error()};
    const bool sqlite = location->dialect == SqlDialect::Sqlite;
    const QString expected = sqlite ? QStringLiteral("sqlite") : QStringLiteral("postgresql");
    // The manifest's dialect must match the configured one: an SQLite archive cannot fill a server
    // database, and a server dump cannot fill an SQLite one.
    if (checked->dialect != expected)
        return Failure{QStringLiteral("%1 holds a %2 database, but this home folder uses %3")
                           .arg(archivePath, checked->dialect, expected)};
    auto restored =
        sqlite ? restoreSqlite(home, *location, *checked, archivePath, options, progress)
               : restorePostgres(home, *configuration, *location, *checked, archivePath, options);
    // 100 is reported only on success. A failure leaves the last percentage that was reported.
    if (restored && progress)
        progress(100);
    return restored;
}

} // namespace diurna
