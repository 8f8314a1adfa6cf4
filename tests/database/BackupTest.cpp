#include "CliRunner.h"
#include "DatabaseTest.h"
#include "database/TransactionScope.h"
#include "database/backup/BackupArchive.h"
#include "database/backup/BackupGenerations.h"
#include "database/backup/DatabaseBackup.h"
#include "database/backup/DatabaseRestore.h"
#include "frame/AtomicFile.h"
#include "frame/Configuration.h"
#include "frame/InstanceLock.h"
#include "frame/RuntimeSockets.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <sys/stat.h>
#include <vector>

namespace diurna::test {
namespace {

unsigned modeOf(const QString& path) {
    struct stat info {};
    stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A backup, then changes, then the restore: the database and the configuration are as they were
// at the backup, except the workstation identifier, which stays this machine's.
class BackupRoundTrip : public DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto configuration = Configuration::load(home().home());
        ASSERT_TRUE(configuration) << configuration.error().toStdString();
        const ProgramSettings::Database server = settings().database;
        ASSERT_TRUE(configuration->write(
            QStringLiteral("DATABASE"),
            ConfigValues{{QStringLiteral("dbType"), QString::number(server.dbType)},
                         {QStringLiteral("Host"), server.host},
                         {QStringLiteral("Port"), QString::number(server.port)},
                         {QStringLiteral("Database"), server.name},
                         {QStringLiteral("User"), server.user},
                         {QStringLiteral("Role"), server.role},
                         {QStringLiteral("Workstation"), QStringLiteral("before")}}));
        ASSERT_TRUE(configuration->write(QStringLiteral("ID"), QStringLiteral("Name"),
                                         QStringLiteral("Dr. Kovács Éva")));
    }

    int examinationWithReadings(const QString& family, int readings) {
        const int physician = post("VizsOrv", {{QStringLiteral("VezetekNev"), family}}).key();
        const int patient = post("Beteg", {{QStringLiteral("VizsOrvAz"), physician},
                                           {QStringLiteral("VezetekNev"), family}})
                                .key();
        const int exam = post("Vizsgalat", {{QStringLiteral("VizsOrvAz"), physician},
                                            {QStringLiteral("BetegAz"), patient},
                                            {QStringLiteral("MuszTipus"), QStringLiteral("D")}})
                             .key();
        for (int i = 1; i <= readings; ++i)
            post("MerErtek", {{QStringLiteral("VizsAz"), exam},
                              {QStringLiteral("MeresSzam"), i},
                              {QStringLiteral("Systole"), 120 + i},
                              {QStringLiteral("Diastole"), 80 - i}});
        return exam;
    }

    QStringList readings() {
        QStringList values;
        for (const Row& row : db().query(QStringLiteral(
                 "SELECT VizsAz, MeresSzam, Systole, Diastole FROM MerErtek ORDER BY MerErtAz")))
            values << QStringLiteral("%1/%2/%3/%4")
                          .arg(row.valueAt(0).toInt())
                          .arg(row.valueAt(1).toInt())
                          .arg(row.valueAt(2).toInt())
                          .arg(row.valueAt(3).toInt());
        return values;
    }

    Configuration configuration() {
        auto loaded = Configuration::load(home().home());
        EXPECT_TRUE(loaded) << loaded.error().toStdString();
        return std::move(*loaded);
    }
};

TEST_P(BackupRoundTrip, RestoreBringsBackTheExaminationsAndTheConfiguration) {
    examinationWithReadings(QStringLiteral("Kovács"), 3);
    const QStringList before = readings();
    QTemporaryDir out;
    const QString archive = out.filePath(QStringLiteral("copy.dbk"));
    auto made = createBackup(configuration(), archive);
    ASSERT_TRUE(made) << made.error().toStdString();
    EXPECT_EQ(made->file, archive);
    EXPECT_EQ(modeOf(archive), 0600u);
    EXPECT_EQ(filesIn(out.path()), QStringList{QStringLiteral("copy.dbk")}); // nothing left over

    examinationWithReadings(QStringLiteral("Szabó"), 2);
    ASSERT_TRUE(configuration().write(QStringLiteral("ID"), QStringLiteral("Name"),
                                      QStringLiteral("changed")));
    ASSERT_TRUE(configuration().write(QStringLiteral("DATABASE"), QStringLiteral("Workstation"),
                                      QStringLiteral("this-machine")));

    if (GetParam() == Backend::Postgres) {
        // The workstation still connected is named, and nothing is touched.
        auto refused = restoreBackup(home().home(), archive);
        ASSERT_FALSE(refused);
        EXPECT_TRUE(refused.error().contains(settings().database.user))
            << refused.error().toStdString();
        EXPECT_EQ(db().count(u"Vizsgalat"), 2);
    }
    closeModule();
    std::vector<int> percents;
    auto restored = restoreBackup(home().home(), archive, {},
                                  [&percents](int percent) { percents.push_back(percent); });
    ASSERT_TRUE(restored) << restored.error().toStdString();
    // The percentages only grow and end at 100; the embedded database's copy is counted too.
    ASSERT_FALSE(percents.empty());
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(percents.back(), 100);
    if (GetParam() == Backend::Sqlite) {
        EXPECT_TRUE(std::any_of(percents.begin(), percents.end(),
                                [](int percent) { return percent > 45 && percent <= 90; }));
    }
    EXPECT_TRUE(QFileInfo::exists(restored->keptDatabase)) << restored->keptDatabase.toStdString();
    EXPECT_TRUE(QFileInfo::exists(restored->keptConfiguration));
    EXPECT_EQ(configuration().text(QStringLiteral("ID"), QStringLiteral("Name")),
              QStringLiteral("Dr. Kovács Éva"));
    EXPECT_EQ(configuration().text(QStringLiteral("DATABASE"), QStringLiteral("Workstation")),
              QStringLiteral("this-machine"));

    reopen();
    EXPECT_EQ(db().count(u"Vizsgalat"), 1);
    EXPECT_EQ(readings(), before);
    if (GetParam() == Backend::Postgres) {
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_tables WHERE schemaname = "
                                             "current_schema() AND tableowner <> :r"),
                              {{QStringLiteral("r"), settings().database.role}})
                      .toInt(),
                  0);
        // The group's rights came back with the tables: new rows still get keys.
        examinationWithReadings(QStringLiteral("Tóth"), 1);
        EXPECT_EQ(db().count(u"Vizsgalat"), 2);
    } else {
        EXPECT_EQ(modeOf(home().home().dataDir() + QStringLiteral("/abpm.sqlite")), 0600u);
    }
}

TEST_P(BackupRoundTrip, DamagedArchivesChangeNothing) {
    examinationWithReadings(QStringLiteral("Kovács"), 2);
    QTemporaryDir out;
    const QString archive = out.filePath(QStringLiteral("copy.dbk"));
    ASSERT_TRUE(createBackup(configuration(), archive));
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    examinationWithReadings(QStringLiteral("Szabó"), 1);
    closeModule();
    const QByteArray initDat = *readWholeFile(home().home().initDat());

    QByteArray flipped = whole;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x40);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"truncated", whole.left(whole.size() / 2)},
                 {"one byte changed", flipped},
                 {"empty", QByteArray()},
                 {"foreign", QByteArray("PK\x03\x04 something else entirely")}};
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.name);
        const QString path = out.filePath(QStringLiteral("damaged.dbk"));
        QFile target(path);
        ASSERT_TRUE(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
        target.write(damaged.bytes);
        target.close();
        const QStringList dataBefore = filesIn(home().home().dataDir());
        auto restored = restoreBackup(home().home(), path);
        ASSERT_FALSE(restored);
        EXPECT_TRUE(restored.error().contains(path)) << restored.error().toStdString();
        EXPECT_EQ(filesIn(home().home().dataDir()), dataBefore);
        EXPECT_EQ(*readWholeFile(home().home().initDat()), initDat);
    }
    reopen();
    EXPECT_EQ(db().count(u"Vizsgalat"), 2);
}

// A download stores its readings in one transaction; a backup taken meanwhile by another
// connection holds the examination as it was before, one taken after holds all of it.
TEST_P(BackupRoundTrip, ABackupDuringADownloadHoldsTheExaminationWholeOrNotAtAll) {
    const int exam = examinationWithReadings(QStringLiteral("Kovács"), 0);
    QTemporaryDir out;
    const QString during = out.filePath(QStringLiteral("during.dbk"));
    const QString after = out.filePath(QStringLiteral("after.dbk"));
    {
        TransactionScope download(db());
        for (int i = 1; i <= 40; ++i)
            post("MerErtek", {{QStringLiteral("VizsAz"), exam},
                              {QStringLiteral("MeresSzam"), i},
                              {QStringLiteral("Systole"), 130}});
        auto made = createBackup(configuration(), during);
        ASSERT_TRUE(made) << made.error().toStdString();
        download.commit();
    }
    auto made = createBackup(configuration(), after);
    ASSERT_TRUE(made) << made.error().toStdString();
    for (const auto& [archive, readings] : {std::pair{during, 0}, std::pair{after, 40}}) {
        SCOPED_TRACE(archive.toStdString());
        closeModule();
        auto restored = restoreBackup(home().home(), archive);
        ASSERT_TRUE(restored) << restored.error().toStdString();
        reopen();
        EXPECT_EQ(db().count(u"Vizsgalat"), 1);
        EXPECT_EQ(db().count(u"MerErtek", {{QStringLiteral("VizsAz"), exam}}), readings);
    }
}

DIURNA_ON_BOTH_BACKENDS(BackupRoundTrip);

TEST(Backup, AnArchiveOfANewerLayoutIsRefused) {
    TestHome home;
    {
        auto db = TDMVesp::open(home.home(), ProgramSettings{});
        ASSERT_TRUE(db);
    }
    QTemporaryDir out;
    const QString archive = out.filePath(QStringLiteral("newer.dbk"));
    ASSERT_TRUE(writeBackupArchive(
        archive, {{QStringLiteral("manifest"), QString(),
                   QByteArray("[BACKUP]\nDialect=sqlite\nSchemaVersion=99\n")},
                  {QStringLiteral("Init.dat"), QString(), QByteArray()},
                  {QStringLiteral("abpm.sqlite"),
                   home.home().dataDir() + QStringLiteral("/abpm.sqlite"), QByteArray()}}));
    const QStringList before = filesIn(home.home().dataDir());
    auto restored = restoreBackup(home.home(), archive);
    ASSERT_FALSE(restored);
    EXPECT_TRUE(restored.error().contains(QStringLiteral("newer")))
        << restored.error().toStdString();
    EXPECT_EQ(filesIn(home.home().dataDir()), before);
}

TEST(Backup, AnUnwritableFolderLeavesNoPartialArchive) {
    TestHome home;
    {
        auto db = TDMVesp::open(home.home(), ProgramSettings{});
        ASSERT_TRUE(db) << db.error().toStdString();
    }
    QTemporaryDir out;
    const QString locked = out.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(locked));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    auto configuration = Configuration::load(home.home());
    ASSERT_TRUE(configuration);
    auto made = createBackup(*configuration, locked + QStringLiteral("/copy.dbk"));
    QFile::setPermissions(locked,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes everywhere";
    ASSERT_FALSE(made);
    EXPECT_TRUE(made.error().contains(locked)) << made.error().toStdString();
    EXPECT_TRUE(filesIn(locked).isEmpty());
}

TEST(Backup, KeepDeletesTheOldestGenerationsOnly) {
    QTemporaryDir folder;
    const QDateTime first(QDate(2026, 3, 1), QTime(8, 0));
    for (int day = 0; day < 15; ++day) {
        QFile file(folder.filePath(backupFileName(first.addDays(day))));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A second archive in the last minute, one kept before a restore and a hand-named one.
    for (const char* name :
         {"diurna-2026-03-15-0800-2.dbk", "diurna-before-restore-x.dbk", "mine.dbk"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QStringList deleted = pruneBackups(folder.path(), 14);
    EXPECT_EQ(deleted,
              (QStringList{folder.filePath(QStringLiteral("diurna-2026-03-01-0800.dbk")),
                           folder.filePath(QStringLiteral("diurna-2026-03-02-0800.dbk"))}));
    const QStringList left = filesIn(folder.path());
    EXPECT_EQ(left.size(), 16);
    EXPECT_TRUE(left.contains(QStringLiteral("diurna-2026-03-15-0800-2.dbk")));
    EXPECT_TRUE(left.contains(QStringLiteral("diurna-before-restore-x.dbk")));
    EXPECT_TRUE(left.contains(QStringLiteral("mine.dbk")));
}

TEST(Backup, TheDailyBackupRunsOncePerDayAndKeepsItsGenerations) {
    TestHome home;
    {
        auto db = TDMVesp::open(home.home(), ProgramSettings{});
        ASSERT_TRUE(db);
    }
    auto configuration = Configuration::load(home.home());
    ASSERT_TRUE(configuration);
    ASSERT_TRUE(configuration->write(QStringLiteral("BACKUP"), QStringLiteral("Keep"), 2));
    const BackupSettings settings = BackupSettings::from(*configuration);
    EXPECT_TRUE(settings.daily); // on by default for the embedded database
    EXPECT_EQ(settings.folder, home.path() + QStringLiteral("/Backups"));
    for (const char* old : {"diurna-2020-01-01-0800.dbk", "diurna-2020-01-02-0800.dbk"}) {
        ASSERT_TRUE(QDir().mkpath(settings.folder));
        QFile file(QDir(settings.folder).filePath(QLatin1String(old)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QDate today = QDate::currentDate();
    auto made = runDailyBackup(*configuration, today);
    ASSERT_TRUE(made.has_value());
    ASSERT_TRUE(*made) << made->error().toStdString();
    EXPECT_EQ(filesIn(settings.folder), (QStringList{QStringLiteral("diurna-2020-01-02-0800.dbk"),
                                                     QFileInfo((*made)->file).fileName()}));
    EXPECT_FALSE(runDailyBackup(*configuration, today).has_value());

    ASSERT_TRUE(configuration->write(QStringLiteral("BACKUP"), QStringLiteral("Daily"), 0));
    EXPECT_FALSE(runDailyBackup(*configuration, today.addDays(1)).has_value());
}

TEST(BackupCli, RestoreIntoAFreshHomeRefusedWhileTheProgramRuns) {
    TestHome source;
    {
        auto db = TDMVesp::open(source.home(), ProgramSettings{});
        ASSERT_TRUE(db);
        Row physician = (*db)->append(u"VizsOrv");
        physician.setText(u"VezetekNev", QStringLiteral("Kovács"));
        (*db)->post(physician);
    }
    const CliRun backup =
        runCli({QStringLiteral("--home"), source.path(), QStringLiteral("backup")});
    ASSERT_EQ(backup.exitCode, 0) << backup.err.toStdString();
    const QString archive = backup.out.trimmed();
    EXPECT_TRUE(archive.startsWith(source.path() + QStringLiteral("/Backups/diurna-")));
    EXPECT_TRUE(isBackupFileName(QFileInfo(archive).fileName()));
    EXPECT_EQ(modeOf(source.path() + QStringLiteral("/Backups")), 0700u);
    EXPECT_EQ(modeOf(archive), 0600u);
    // Backups/ lies on the database's own disk here: said once, plainly.
    EXPECT_EQ(backup.err.count(QStringLiteral("same disk")), 1) << backup.err.toStdString();

    TestHome fresh;
    {
        auto lock = InstanceLock::tryAcquire(instanceLockPath(fresh.home()));
        ASSERT_TRUE(lock && lock->held());
        const CliRun refused =
            runCli({QStringLiteral("--home"), fresh.path(), QStringLiteral("restore"), archive});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.contains(QStringLiteral("running"))) << refused.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(fresh.home().dataDir() + QStringLiteral("/abpm.sqlite")));
    }
    const CliRun restore =
        runCli({QStringLiteral("--home"), fresh.path(), QStringLiteral("restore"), archive});
    ASSERT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    EXPECT_TRUE(restore.out.isEmpty());
    auto db = TDMVesp::open(fresh.home(), ProgramSettings{});
    ASSERT_TRUE(db) << db.error().toStdString();
    EXPECT_EQ((*db)->count(u"VizsOrv"), 1);

    EXPECT_EQ(modeOf(fresh.home().dataDir() + QStringLiteral("/abpm.sqlite")), 0600u);

    const CliRun nowhere =
        runCli({QStringLiteral("--home"), source.path(), QStringLiteral("backup"),
                QStringLiteral("--out"), fresh.path() + QStringLiteral("/no/such/x.dbk")});
    EXPECT_EQ(nowhere.exitCode, 1);
    EXPECT_EQ(nowhere.err.count(QLatin1Char('\n')), 1) << nowhere.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(fresh.path() + QStringLiteral("/no")));

    EXPECT_EQ(runCli({QStringLiteral("restore")}).exitCode, 2);
    EXPECT_EQ(runCli({QStringLiteral("backup"), QStringLiteral("--out")}).exitCode, 2);
}

} // namespace
} // namespace diurna::test
