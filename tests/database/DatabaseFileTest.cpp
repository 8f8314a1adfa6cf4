// The embedded database file: created on first use, and never deleted or written over when it
// cannot be used.

#include "TestHome.h"
#include "database/ConnectionHandle.h"
#include "database/DataModule.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace diurna::test {
namespace {

// The database file the program uses inside the test home's data directory.
QString databaseFile(const TestHome& home) {
    return home.home().dataDir() + QStringLiteral("/abpm.sqlite");
}

// An unreadable or missing file yields an empty array, so a before-and-after comparison also
// catches a file that was deleted.
QByteArray contentHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Writes raw bytes over the path, creating the file if needed.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A short wait for a lock, so the test does not sit through the program's own patience.
OpenOptions impatient() {
    OpenOptions options;
    options.busyTimeout = std::chrono::milliseconds(100);
    return options;
}

// Any earlier file is removed first so the open must create it; the lang table holding three rows
// shows that the schema and its seeded rows were written.
TEST(DatabaseFile, IsCreatedOnFirstUseWithTheSchema) {
    TestHome home;
    QFile::remove(databaseFile(home));
    auto db = TDMVesp::open(home.home(), ProgramSettings{});
    ASSERT_TRUE(db) << db.error().toStdString();
    EXPECT_EQ((*db)->location().describe(), databaseFile(home));
    EXPECT_TRUE(QFile::exists(databaseFile(home)));
    EXPECT_EQ((*db)->count(u"lang"), 3);
}

// Returns only the permission bits; a missing file gives 01000, which lies outside 0777 and so can
// never equal an expected mode such as 0600.
unsigned modeOf(const QString& path) {
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return 01000; // missing
    return info.st_mode & 0777;
}

TEST(DatabaseFile, TheFileAndItsJournalsAreTheUsersAlone) {
    // With umask 022 new files would be readable by group and others, so finding 0600 shows the
    // program restricts the modes itself.
    const mode_t before = umask(022);
    TestHome home;
    QFile::remove(databaseFile(home));
    {
        // The module is kept open in this block so the write-ahead log and shared-memory files
        // exist while their modes are checked.
        auto db = TDMVesp::open(home.home(), ProgramSettings{});
        ASSERT_TRUE(db) << db.error().toStdString();
        Row physician = (*db)->append(u"VizsOrv");
        physician.setText(u"VezetekNev", QStringLiteral("Kovács"));
        (*db)->post(physician);
        // While the program runs the write-ahead log and its index exist beside the file.
        for (const char* suffix : {"", "-wal", "-shm"})
            EXPECT_EQ(modeOf(databaseFile(home) + QLatin1String(suffix)), 0600u) << suffix;
    }
    // A file an older version left readable to others is closed to them at the next start.
    ASSERT_TRUE(QFile::setPermissions(databaseFile(home),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Reopening after the modes were widened must narrow the file back to 0600 without losing the
    // stored physician.
    auto db = TDMVesp::open(home.home(), ProgramSettings{});
    ASSERT_TRUE(db) << db.error().toStdString();
    EXPECT_EQ(modeOf(databaseFile(home)), 0600u);
    EXPECT_EQ((*db)->count(u"VizsOrv"), 1);
    umask(before);
}

TEST(DatabaseFile, AFileThatIsNoDatabaseIsReportedAndLeftAlone) {
    TestHome home;
    // Two hundred repeats of a non-database text; the open must fail, name the path and the cause,
    // and leave every byte as it was.
    const QByteArray garbage =
        QByteArray("This is not a database, but a patient letter. ").repeated(200);
    writeFile(databaseFile(home), garbage);
    auto db = TDMVesp::open(home.home(), ProgramSettings{});
    ASSERT_FALSE(db);
    EXPECT_TRUE(db.error().contains(databaseFile(home))) << db.error().toStdString();
    EXPECT_TRUE(db.error().contains(QStringLiteral("not a database"))) << db.error().toStdString();
    QFile file(databaseFile(home));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), garbage);
}

TEST(DatabaseFile, ADatabaseLockedByAnotherProgramIsReportedAndLeftAlone) {
    TestHome home;
    {
        // The first module is closed at the end of this block, so the file holds one physician and
        // no open connection when its hash is taken.
        auto created = TDMVesp::open(home.home(), ProgramSettings{});
        ASSERT_TRUE(created) << created.error().toStdString();
        Row physician = (*created)->append(u"VizsOrv");
        physician.setText(u"VezetekNev", QStringLiteral("Kovács"));
        (*created)->post(physician);
    }
    const QByteArray before = contentHash(databaseFile(home));

    // Another program takes the file for itself and keeps it.
    {
        // A plain SQLite connection in exclusive locking mode with an exclusive transaction keeps
        // every other connection out until the rollback.
        ConnectionHandle other(QStringLiteral("QSQLITE"));
        other.database().setDatabaseName(databaseFile(home));
        ASSERT_TRUE(other.database().open());
        QSqlQuery lock(other.database());
        ASSERT_TRUE(lock.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")));
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));

        // The short busy timeout makes the failure come within about 100 ms; the error must name
        // the path and say "locked", and the file's hash must not change.
        auto db = TDMVesp::open(home.home(), ProgramSettings{}, impatient());
        ASSERT_FALSE(db);
        EXPECT_TRUE(db.error().contains(databaseFile(home))) << db.error().toStdString();
        EXPECT_TRUE(db.error().contains(QStringLiteral("locked"))) << db.error().toStdString();
        EXPECT_EQ(contentHash(databaseFile(home)), before);
        lock.exec(QStringLiteral("ROLLBACK"));
    }

    // Once the lock is released the same file opens normally and still holds the one physician.
    auto db = TDMVesp::open(home.home(), ProgramSettings{});
    ASSERT_TRUE(db) << db.error().toStdString();
    EXPECT_EQ((*db)->count(u"VizsOrv"), 1);
}

TEST(DatabaseFile, AWriterHoldingTheFileMakesTheStartFailRatherThanTheFirstAction) {
    TestHome home;
    // The module from this open is a temporary discarded at the end of the statement, leaving only
    // the created file.
    ASSERT_TRUE(TDMVesp::open(home.home(), ProgramSettings{}));
    ConnectionHandle other(QStringLiteral("QSQLITE"));
    other.database().setDatabaseName(databaseFile(home));
    ASSERT_TRUE(other.database().open());
    QSqlQuery lock(other.database());
    // BEGIN IMMEDIATE takes only the write lock, so reading stays possible; the open still failing
    // shows it fails at start rather than at the first write.
    ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));
    auto db = TDMVesp::open(home.home(), ProgramSettings{}, impatient());
    ASSERT_FALSE(db);
    EXPECT_TRUE(db.error().contains(QStringLiteral("locked"))) << db.error().toStdString();
    lock.exec(QStringLiteral("ROLLBACK"));
}

TEST(DatabaseFile, ForeignOrNewerDatabasesAreRefusedUntouched) {
    struct Case {
        const char* what;
        QStringList statements;
        const char* expected;
    };
    // One file holds only an unrelated table, the other a SchemaVersion row above the program's
    // own layout; each must be refused with its own reason and left unchanged.
    const Case cases[] = {
        {"another program's database",
         {QStringLiteral("CREATE TABLE invoices (id INTEGER)")},
         "another program"},
        {"a newer layout",
         {QStringLiteral("CREATE TABLE SchemaVersion (Version INTEGER)"),
          QStringLiteral("INSERT INTO SchemaVersion VALUES (99)")},
         "newer version"},
    };
    for (const Case& c : cases) {
        TestHome home;
        {
            // The foreign file is built through a separate connection closed at the end of this
            // block, before its hash is taken.
            ConnectionHandle other(QStringLiteral("QSQLITE"));
            other.database().setDatabaseName(databaseFile(home));
            ASSERT_TRUE(other.database().open());
            QSqlQuery query(other.database());
            for (const QString& statement : c.statements)
                ASSERT_TRUE(query.exec(statement)) << c.what;
        }
        const QByteArray before = contentHash(databaseFile(home));
        auto db = TDMVesp::open(home.home(), ProgramSettings{});
        ASSERT_FALSE(db) << c.what;
        EXPECT_TRUE(db.error().contains(QLatin1String(c.expected))) << db.error().toStdString();
        EXPECT_TRUE(db.error().contains(databaseFile(home))) << db.error().toStdString();
        EXPECT_EQ(contentHash(databaseFile(home)), before) << c.what;
    }
}

TEST(DatabaseFile, AnUnknownDatabaseTypeIsNamedInTheFailure) {
    TestHome home;
    ProgramSettings settings;
    // A dbType the program does not know must make the open fail with an error that names the
    // setting.
    settings.database.dbType = 3;
    auto db = TDMVesp::open(home.home(), settings);
    ASSERT_FALSE(db);
    EXPECT_TRUE(db.error().contains(QStringLiteral("dbType"))) << db.error().toStdString();
}

} // namespace
} // namespace diurna::test
