// The shared PostgreSQL database: reached with libpq's own password file only, one selection
// row per workstation, and failures that name the server.

#include "ScratchPostgresDatabase.h"
#include "TestHome.h"
#include "database/ConnectionHandle.h"
#include "database/DataModule.h"
#include "database/DatabaseConnector.h"
#include "database/DatabaseInit.h"
#include "database/SchemaCatalogue.h"
#include "database/SchemaInstaller.h"
#include "frame/AtomicFile.h"
#include "frame/Configuration.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace diurna::test {
namespace {

// Fixture for tests that need a live PostgreSQL server. SetUp skips the test when
// postgresAvailable() is false, so no ScratchPostgresDatabase is built without a server. Each test
// then reaches that database through database_->settings() and database_->name().
class PostgresServerTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!postgresAvailable())
            GTEST_SKIP() << "no PostgreSQL test server (DIURNA_TEST_PG_HOST is not set)";
        database_ = std::make_unique<ScratchPostgresDatabase>();
    }

    // Writes the [DATABASE] keys into the home folder's configuration, as a user would.
    ProgramSettings configure(const TestHome& home, const QString& passwordInConfiguration) {
        // These are EXPECT rather than ASSERT checks because gtest's ASSERT macros return from the
        // function, which only works in functions returning void, and this one returns
        // ProgramSettings.
        auto configuration = Configuration::load(home.home());
        EXPECT_TRUE(configuration);
        const ProgramSettings::Database server = database_->settings();
        // Every key but Password copies the scratch server's settings, and Admin reuses its user.
        // Password is the caller's value, so a test can put a right or a wrong password into the
        // configuration.
        const std::pair<const char*, QString> keys[] = {
            {"dbType", QStringLiteral("2")},
            {"Host", server.host},
            {"Port", QString::number(server.port)},
            {"Database", server.name},
            {"User", server.user},
            {"Password", passwordInConfiguration},
            {"Admin", server.user},
        };
        for (const auto& [key, value] : keys)
            EXPECT_TRUE(
                configuration->write(QStringLiteral("DATABASE"), QLatin1String(key), value));
        // The settings are loaded back from the written configuration, so the caller gets what a
        // user's configuration file yields rather than the in-memory server settings.
        return loadProgramSettings(*configuration);
    }

    std::unique_ptr<ScratchPostgresDatabase> database_;
};

// Takes the first line of the file named by PGPASSFILE and returns everything from its fifth
// colon-separated field on, which is the password field of libpq's
// host:port:database:user:password lines. For example, "h:5432:db:u:secret" gives "secret". If the
// file cannot be opened, the result is empty.
QString passwordFromPassFile() {
    QFile file(qEnvironmentVariable("PGPASSFILE"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readLine()).trimmed().section(QLatin1Char(':'), 4);
}

TEST_F(PostgresServerTest, ThePasswordComesFromThePasswordFileNeverFromTheConfiguration) {
    const QString password = passwordFromPassFile();
    // The test needs a real password entry; without one, the "refused" half below would prove
    // nothing.
    ASSERT_FALSE(password.isEmpty());
    TestHome home;

    // The right password in the configuration and none in the password file: refused.
    const ProgramSettings withPasswordInConfiguration = configure(home, password);
    // The substitute password file is created empty and restricted to its owner, so libpq reads it
    // and finds no password instead of passing over it for loose permissions.
    QTemporaryDir dir;
    const QString emptyPassFile = dir.filePath(QStringLiteral("pgpass"));
    QFile(emptyPassFile).open(QIODevice::WriteOnly);
    QFile(emptyPassFile).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // PGPASSFILE is saved and restored around this single open. The restore comes before the
    // assertion below, so a failing check cannot leave later steps or tests pointing at the empty
    // file.
    const QByteArray realPassFile = qgetenv("PGPASSFILE");
    qputenv("PGPASSFILE", emptyPassFile.toLocal8Bit());
    auto refused = TDMVesp::open(home.home(), withPasswordInConfiguration);
    qputenv("PGPASSFILE", realPassFile);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(
        refused.error().contains(QStringLiteral("postgresql://%1@%2:%3/%4")
                                     .arg(database_->settings().user, database_->settings().host)
                                     .arg(database_->settings().port)
                                     .arg(database_->name())))
        << refused.error().toStdString();

    // A wrong password in the configuration and the right one in the password file: opens.
    auto opened = TDMVesp::open(home.home(), configure(home, QStringLiteral("wrong")));
    ASSERT_TRUE(opened) << opened.error().toStdString();
    // The three shipped lang rows show the connection actually reaches the schema.
    EXPECT_EQ((*opened)->count(u"lang"), 3);
}

TEST_F(PostgresServerTest, AServerThatCannotBeReachedIsOneFailureNamingIt) {
    TestHome home;
    ProgramSettings settings;
    settings.database = database_->settings();
    // Only the port changes, to 1, where no PostgreSQL server is expected to listen. Host, user
    // and name stay valid, so the failure is about reaching the server.
    settings.database.port = 1;
    auto db = TDMVesp::open(home.home(), settings);
    ASSERT_FALSE(db);
    EXPECT_TRUE(db.error().startsWith(QStringLiteral("Cannot open the database postgresql://")))
        << db.error().toStdString();
    EXPECT_TRUE(db.error().contains(QStringLiteral(":1/") + database_->name()));
    // The whole failure must be a single line with no newline, and it must carry the URL with
    // ":1/" followed by the database name.
    EXPECT_FALSE(db.error().contains(QLatin1Char('\n')));
}

TEST_F(PostgresServerTest, EachWorkstationKeepsItsOwnSelection) {
    ProgramSettings settings;
    settings.database = database_->settings();
    TestHome firstHome, secondHome;
    auto first = TDMVesp::open(firstHome.home(), settings);
    auto second = TDMVesp::open(secondHome.home(), settings);
    ASSERT_TRUE(first && second);
    (*first)->postSelection({3, 30, QStringLiteral("D"), QStringLiteral("Hun.msg")});
    (*second)->postSelection({4, 40, QStringLiteral("D"), QStringLiteral("Eng.msg")});
    EXPECT_EQ((*first)->selection().betegAz, 30);
    EXPECT_EQ((*second)->selection().betegAz, 40);
}

TEST_F(PostgresServerTest, AConfigurationCopiedToAnotherComputerGetsASelectionOfItsOwn) {
    ProgramSettings settings;
    settings.database = database_->settings();
    QTemporaryDir machines;
    // Writes a machine id file under the temporary folder and returns OpenOptions pointing
    // machineIdFile at it. Two such files with different contents stand for two computers.
    auto machine = [&](const char* name, const QByteArray& id) {
        const QString path = machines.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(id + '\n');
        OpenOptions options;
        options.machineIdFile = path;
        return options;
    };
    const OpenOptions first = machine("first", "0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    const OpenOptions clone = machine("clone", "aa1e2d3c4b5a69788796a5b4c3d2e1bb");
    TestHome home;
    auto original = TDMVesp::open(home.home(), settings, first);
    ASSERT_TRUE(original) << original.error().toStdString();
    (*original)->postSelection({3, 30, QStringLiteral("D"), QStringLiteral("Hun.msg")});
    // The workstation identifier must contain neither the host name nor the home path, since a
    // cloned disk carries both to the other computer unchanged.
    const QString identifier = (*original)->workstation();
    EXPECT_FALSE(identifier.contains(QSysInfo::machineHostName()));
    EXPECT_FALSE(identifier.contains(home.path()));
    // The first computer's configuration bytes are kept here so they can be restored after the
    // clone has opened the same home. The dereference assumes the read succeeded.
    const QByteArray configuration = *readWholeFile(home.home().initDat());

    // The disk is cloned: the same home folder, host name and configuration on another computer.
    auto cloned = TDMVesp::open(home.home(), settings, clone);
    ASSERT_TRUE(cloned) << cloned.error().toStdString();
    // The clone gets a different identifier and a selection of its own. Its betegAz is -1, the
    // value of a selection nobody has posted yet.
    EXPECT_NE((*cloned)->workstation(), identifier);
    EXPECT_EQ((*cloned)->selection().betegAz, -1);
    (*cloned)->postSelection({4, 40, QStringLiteral("D"), QStringLiteral("Eng.msg")});
    // The clone's post leaves the original workstation's 30 in place.
    EXPECT_EQ((*original)->selection().betegAz, 30);

    // The first computer, with its own copy of the configuration, keeps its identifier.
    ASSERT_TRUE(writeFileAtomically(home.home().initDat(), configuration));
    auto again = TDMVesp::open(home.home(), settings, first);
    ASSERT_TRUE(again);
    EXPECT_EQ((*again)->workstation(), identifier);
    EXPECT_EQ((*again)->selection().betegAz, 30);
}

// Table name -> owner of the tables in the database, read as the test role.
std::map<QString, QString> tableOwners(const ProgramSettings::Database& server) {
    // Opens a separate QPSQL connection without setting a password, so the login relies on libpq's
    // password file. If the open fails, it records a gtest failure and returns an empty map.
    ConnectionHandle handle(QStringLiteral("QPSQL"));
    QSqlDatabase& database = handle.database();
    database.setHostName(server.host);
    database.setPort(server.port);
    database.setUserName(server.user);
    database.setDatabaseName(server.name);
    std::map<QString, QString> owners;
    if (!database.open()) {
        ADD_FAILURE() << database.lastError().text().toStdString();
        return owners;
    }
    QSqlQuery query(database);
    query.exec(QStringLiteral(
        "SELECT tablename, tableowner FROM pg_tables WHERE schemaname = current_schema()"));
    // Rows come from pg_tables restricted to current_schema(). A table listed twice would keep its
    // last owner, because std::map overwrites by key.
    while (query.next())
        owners[query.value(0).toString()] = query.value(1).toString();
    return owners;
}

// Runs statements on the database as the test role; the first value of the last one's result.
QVariant runStatements(const ProgramSettings::Database& server, const QStringList& statements) {
    // Connects like tableOwners, then runs the statements in order on one QSqlQuery. The first
    // failing statement records a failure and returns an empty QVariant without running the rest.
    ConnectionHandle handle(QStringLiteral("QPSQL"));
    QSqlDatabase& database = handle.database();
    database.setHostName(server.host);
    database.setPort(server.port);
    database.setUserName(server.user);
    database.setDatabaseName(server.name);
    if (!database.open()) {
        ADD_FAILURE() << database.lastError().text().toStdString();
        return {};
    }
    QSqlQuery query(database);
    for (const QString& statement : statements) {
        if (!query.exec(statement)) {
            ADD_FAILURE() << query.lastError().text().toStdString();
            return {};
        }
    }
    // next() reads the result of the last exec only. The return is its first column of the first
    // row, or an empty QVariant when that statement returned no rows, such as an UPDATE.
    return query.next() ? query.value(0) : QVariant();
}

// The older way: the tables made by the first workstation's own login role.
void installAsLoginRole(const ProgramSettings::Database& server) {
    DatabaseLocation location;
    location.dialect = SqlDialect::Postgres;
    location.host = server.host;
    location.port = server.port;
    location.user = server.user;
    location.databaseName = server.name;
    // The connection logs in as server.user, so the tables SchemaInstaller::ensureSchema creates
    // belong to that login role and not to a group.
    auto connection = connectDatabase(location, OpenOptions{});
    ASSERT_TRUE(connection) << connection.error().toStdString();
    SqlRunner sql(connection->database(), SqlDialect::Postgres);
    SchemaInstaller(sql).ensureSchema();
}

// Fixture for two workstations with different login roles. It is skipped unless secondTestRole()
// is set. The scratch database is built with Tables::None, so each test starts with no tables and
// must create them through initializeDatabase or installAsLoginRole.
class GroupRoleTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!postgresAvailable() || secondTestRole().isEmpty())
            GTEST_SKIP() << "no PostgreSQL test server with a second login role";
        database_ =
            std::make_unique<ScratchPostgresDatabase>(ScratchPostgresDatabase::Tables::None);
    }

    // Copies the scratch server's settings and swaps only the user. first() uses the scratch
    // database's own user and second() uses secondTestRole().
    ProgramSettings settingsFor(const QString& user) const {
        ProgramSettings settings;
        settings.database = database_->settings();
        settings.database.user = user;
        return settings;
    }
    ProgramSettings first() const { return settingsFor(database_->settings().user); }
    ProgramSettings second() const { return settingsFor(secondTestRole()); }

    // Two workstations, each with its own login role, share the physicians and patients.
    void bothWorkstationsWork() {
        // Workstation a posts a physician. Workstation b finds it by key, edits it, adds a patient
        // pointing at it, posts that patient as its selection and then deletes the patient.
        TestHome firstHome, secondHome;
        auto a = TDMVesp::open(firstHome.home(), first());
        ASSERT_TRUE(a) << a.error().toStdString();
        auto b = TDMVesp::open(secondHome.home(), second());
        ASSERT_TRUE(b) << b.error().toStdString();
        Row physician = (*a)->append(u"VizsOrv");
        physician.setText(u"VezetekNev", QStringLiteral("Kovács"));
        (*a)->post(physician);

        // The dereference assumes b's role can read the row a's role just wrote.
        Row seen = *(*b)->locateKey(u"VizsOrv", physician.key());
        seen.setText(u"Intezet", QStringLiteral("Rendelő"));
        (*b)->post(seen);
        Row patient = (*b)->append(u"Beteg");
        patient.setInteger(u"VizsOrvAz", physician.key());
        patient.setText(u"VezetekNev", QStringLiteral("Kiss"));
        (*b)->post(patient);
        (*b)->postSelection(
            {physician.key(), patient.key(), QStringLiteral("D"), QStringLiteral("Hun.msg")});
        (*b)->deletePatient(patient.key());

        // a sees b's edit. b's selection still holds the deleted patient's key, so deletePatient
        // does not clear it. a never posted a selection and keeps -1.
        EXPECT_EQ((*a)->locateKey(u"VizsOrv", physician.key())->text(u"Intezet"),
                  QStringLiteral("Rendelő"));
        EXPECT_EQ((*b)->selection().betegAz, patient.key());
        EXPECT_EQ((*a)->selection().betegAz, -1);
    }

    std::unique_ptr<ScratchPostgresDatabase> database_;
};

TEST_F(GroupRoleTest, TheProgramNeverCreatesTablesOnAServer) {
    TestHome home;
    auto db = TDMVesp::open(home.home(), first());
    ASSERT_FALSE(db);
    // With no tables on the server, opening must fail and point to "diurna-cli db init", and it
    // must create nothing itself.
    EXPECT_TRUE(db.error().contains(QStringLiteral("diurna-cli db init")))
        << db.error().toStdString();
    EXPECT_TRUE(tableOwners(database_->settings()).empty());
}

TEST_F(GroupRoleTest, AfterDbInitTheGroupOwnsTheTablesAndEveryLoginRoleOfItWorks) {
    TestHome admin;
    auto initialized = initializeDatabase(admin.home(), first());
    ASSERT_TRUE(initialized) << initialized.error().toStdString();
    const auto owners = tableOwners(database_->settings());
    // One row per clinical table, each owned by testGroupRole() rather than by the login role that
    // ran initializeDatabase.
    EXPECT_EQ(owners.size(), clinicalTables().size());
    for (const auto& [table, owner] : owners)
        EXPECT_EQ(owner, testGroupRole()) << table.toStdString();
    bothWorkstationsWork();
    // Running it again checks and keeps what is there.
    ASSERT_TRUE(initializeDatabase(admin.home(), first()));
    TestHome home;
    auto db = TDMVesp::open(home.home(), second());
    ASSERT_TRUE(db);
    EXPECT_EQ((*db)->count(u"VizsOrv"), 1);
}

TEST_F(GroupRoleTest, DbInitHandsTheTablesOfAnOlderSetUpToTheGroup) {
    // Tables are created owned by the first login role, so the second role is refused and told to
    // run db init.
    installAsLoginRole(database_->settings());
    TestHome home;
    auto refused = TDMVesp::open(home.home(), second());
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().contains(QStringLiteral("db init")))
        << refused.error().toStdString();

    TestHome admin;
    auto initialized = initializeDatabase(admin.home(), first());
    ASSERT_TRUE(initialized) << initialized.error().toStdString();
    // After db init, every existing table has been handed to the group role, and both roles then
    // read and write.
    for (const auto& [table, owner] : tableOwners(database_->settings()))
        EXPECT_EQ(owner, testGroupRole()) << table.toStdString();
    bothWorkstationsWork();
}

TEST_F(GroupRoleTest, AnOlderLayoutOnTheServerWaitsForDbInitToUpgradeIt) {
    TestHome admin;
    ASSERT_TRUE(initializeDatabase(admin.home(), first()));
    // The layout before workstation print queues.
    QStringList older;
    // Dropping Munkahely from these three tables and setting the version to 1 rebuilds the older
    // layout on an up-to-date database.
    for (const char* table : {"VSVGprntemp", "VSKGprntemp", "VSHGprnTemp"})
        older << QStringLiteral("ALTER TABLE %1 DROP COLUMN Munkahely").arg(QLatin1String(table));
    older << QStringLiteral("UPDATE SchemaVersion SET Version = 1");
    runStatements(database_->settings(), older);

    TestHome home;
    auto refused = TDMVesp::open(home.home(), second());
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().contains(QStringLiteral("older layout")))
        << refused.error().toStdString();
    EXPECT_TRUE(refused.error().contains(QStringLiteral("diurna-cli db init")));
    // The workstation's login changed nothing: the upgrade is the administrator's.
    EXPECT_EQ(runStatements(database_->settings(),
                            {QStringLiteral("SELECT COUNT(*) FROM information_schema.columns "
                                            "WHERE table_name = 'vsvgprntemp' AND column_name = "
                                            "'munkahely'")})
                  .toInt(),
              0);

    auto upgraded = initializeDatabase(admin.home(), first());
    ASSERT_TRUE(upgraded) << upgraded.error().toStdString();
    auto opened = TDMVesp::open(home.home(), second());
    ASSERT_TRUE(opened) << opened.error().toStdString();
    // After the administrator's initializeDatabase, the second role opens, the recorded version
    // equals kSchemaVersion, and the re-created column's table is readable.
    EXPECT_EQ((*opened)->scalar(QStringLiteral("SELECT MAX(Version) FROM SchemaVersion")).toInt(),
              kSchemaVersion);
    EXPECT_EQ((*opened)->count(u"VSVGprntemp"), 0);
}

TEST_F(GroupRoleTest, DbInitRefusesAMissingOrMalformedGroupRoleWithoutWriting) {
    // One role does not exist. Two are rejected for their form: one carries spaces and a
    // semicolon, the other is wrapped in double quotes. Each case must fail with its message and
    // leave no table on the server.
    const struct {
        const char* role;
        const char* expected;
    } cases[] = {{"nobody_here", "does not exist"},
                 {"diurna; DROP TABLE x", "not a plain role name"},
                 {"\"diurna\"", "not a plain role name"}};
    for (const auto& c : cases) {
        TestHome admin;
        ProgramSettings settings = first();
        settings.database.role = QLatin1String(c.role);
        auto initialized = initializeDatabase(admin.home(), settings);
        ASSERT_FALSE(initialized) << c.role;
        EXPECT_TRUE(initialized.error().contains(QLatin1String(c.expected)))
            << initialized.error().toStdString();
        EXPECT_TRUE(tableOwners(database_->settings()).empty()) << c.role;
    }
}

} // namespace
} // namespace diurna::test
