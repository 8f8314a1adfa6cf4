/*
 * Runs the program's command line against real home folders to check db init. On SQLite it creates
 * the home folder, the data folder and the file with owner-only permissions and prints the file's
 * path. Running it a second time keeps existing rows. Bad arguments and an unusable file give
 * different exit codes. On a PostgreSQL server set up through config set, init creates the tables
 * under the configured role and prints a connection URI. Each check opens the result with
 * TDMVesp::open to see what init left behind.
 */
#include "CliRunner.h"
#include "ScratchPostgresDatabase.h"
#include "TestHome.h"
#include "database/DataModule.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace diurna::test {
namespace {

CliRun cli(const QStringList& args) {
    return runCli(args);
}

// Returns only the nine permission bits, so 0700 means access for the owner alone; a failing stat
// leaves info zeroed and gives 0.
unsigned modeOf(const QString& path) {
    struct stat info {};
    stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

TEST(DbInitCli, CreatesTheHomeFolderAndDatabaseOnceAndPrintsWhereItIs) {
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("h"));
    const QString file = home + QStringLiteral("/Data/abpm.sqlite");
    // A permissive umask during the run proves that init narrows the permissions itself instead of
    // inheriting them; the old umask comes back at once.
    const mode_t umaskBefore = umask(022);
    const CliRun first =
        cli({QStringLiteral("--home"), home, QStringLiteral("db"), QStringLiteral("init")});
    umask(umaskBefore);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, file + QLatin1Char('\n'));
    ASSERT_TRUE(QFileInfo::exists(file));
    // The patients are the user's alone, whatever the umask.
    EXPECT_EQ(modeOf(home), 0700u);
    EXPECT_EQ(modeOf(home + QStringLiteral("/Data")), 0700u);
    EXPECT_EQ(modeOf(file), 0600u);

    {
        // The block closes the module before the second init, as a separate program start would;
        // the row it adds shows that init keeps existing data.
        auto db = TDMVesp::open(HomeFolder::resolve(home), ProgramSettings{});
        ASSERT_TRUE(db) << db.error().toStdString();
        Row physician = (*db)->append(u"VizsOrv");
        physician.setText(u"VezetekNev", QStringLiteral("Kovács"));
        (*db)->post(physician);
    }
    const CliRun again =
        cli({QStringLiteral("--home"), home, QStringLiteral("db"), QStringLiteral("init")});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out, first.out);
    auto db = TDMVesp::open(HomeFolder::resolve(home), ProgramSettings{});
    ASSERT_TRUE(db);
    EXPECT_EQ((*db)->count(u"VizsOrv"), 1);
}

TEST(DbInitCli, BadUsageAndAnUnusableFile) {
    // Exit code 2 is for wrong usage: a missing subcommand or a surplus argument.
    EXPECT_EQ(cli({QStringLiteral("db")}).exitCode, 2);
    EXPECT_EQ(cli({QStringLiteral("db"), QStringLiteral("init"), QStringLiteral("extra")}).exitCode,
              2);

    TestHome home;
    const QString file = home.home().dataDir() + QStringLiteral("/abpm.sqlite");
    QFile garbage(file);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // Filler bytes are not a database file, so init must fail with exit code 1 and a single error
    // line naming the file.
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    const CliRun run =
        cli({QStringLiteral("--home"), home.path(), QStringLiteral("db"), QStringLiteral("init")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(file)) << run.err.toStdString();
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
}

TEST(DbInitCli, PreparesAnEmptyPostgresDatabase) {
    if (!postgresAvailable())
        GTEST_SKIP() << "no PostgreSQL test server (DIURNA_TEST_PG_HOST is not set)";
    // Tables::None leaves the database empty, so init itself must create the layout.
    ScratchPostgresDatabase database(ScratchPostgresDatabase::Tables::None);
    const ProgramSettings::Database server = database.settings();
    TestHome home;
    const std::pair<const char*, QString> keys[] = {{"dbType", QStringLiteral("2")},
                                                    {"Host", server.host},
                                                    {"Port", QString::number(server.port)},
                                                    {"Database", server.name},
                                                    {"User", server.user},
                                                    {"Role", server.role}};
    for (const auto& [key, value] : keys) {
        ASSERT_EQ(
            cli({QStringLiteral("--home"), home.path(), QStringLiteral("config"),
                 QStringLiteral("set"), QStringLiteral("DATABASE"), QLatin1String(key), value})
                .exitCode,
            0);
    }
    const CliRun run =
        cli({QStringLiteral("--home"), home.path(), QStringLiteral("db"), QStringLiteral("init")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("postgresql://%1@%2:%3/%4\n")
                           .arg(server.user, server.host)
                           .arg(server.port)
                           .arg(server.name));
    ProgramSettings settings;
    settings.database = server;
    auto db = TDMVesp::open(home.home(), settings);
    ASSERT_TRUE(db) << db.error().toStdString();
    // Three lang rows show that init also seeded data, not only tables.
    EXPECT_EQ((*db)->count(u"lang"), 3);
    // Made by the group role, not by the administrator's login.
    EXPECT_EQ((*db)
                  ->scalar(QStringLiteral("SELECT tableowner FROM pg_tables WHERE tablename = "
                                          "'vizsorv'"))
                  .toString(),
              server.role);
}

} // namespace
} // namespace diurna::test
