// The shared PostgreSQL database: reached with libpq's own password file only, one selection
// row per workstation, and failures that name the server.

#include "ScratchPostgresDatabase.h"
#include "TestHome.h"
#include "database/DataModule.h"
#include "frame/Configuration.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace diurna::test {
namespace {

class PostgresServerTest : public testing::Test {
  protected:
    void SetUp() override {
        if (!postgresAvailable())
            GTEST_SKIP() << "no PostgreSQL test server (DIURNA_TEST_PG_HOST is not set)";
        database_ = std::make_unique<ScratchPostgresDatabase>();
    }

    // Writes the [DATABASE] keys into the home folder's configuration, as a user would.
    ProgramSettings configure(const TestHome& home, const QString& passwordInConfiguration) {
        auto configuration = Configuration::load(home.home());
        EXPECT_TRUE(configuration);
        const ProgramSettings::Database server = database_->settings();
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
        return loadProgramSettings(*configuration);
    }

    std::unique_ptr<ScratchPostgresDatabase> database_;
};

QString passwordFromPassFile() {
    QFile file(qEnvironmentVariable("PGPASSFILE"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readLine()).trimmed().section(QLatin1Char(':'), 4);
}

TEST_F(PostgresServerTest, ThePasswordComesFromThePasswordFileNeverFromTheConfiguration) {
    const QString password = passwordFromPassFile();
    ASSERT_FALSE(password.isEmpty());
    TestHome home;

    // The right password in the configuration and none in the password file: refused.
    const ProgramSettings withPasswordInConfiguration = configure(home, password);
    QTemporaryDir dir;
    const QString emptyPassFile = dir.filePath(QStringLiteral("pgpass"));
    QFile(emptyPassFile).open(QIODevice::WriteOnly);
    QFile(emptyPassFile).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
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
    EXPECT_EQ((*opened)->count(u"lang"), 3);
}

TEST_F(PostgresServerTest, AServerThatCannotBeReachedIsOneFailureNamingIt) {
    TestHome home;
    ProgramSettings settings;
    settings.database = database_->settings();
    settings.database.port = 1;
    auto db = TDMVesp::open(home.home(), settings);
    ASSERT_FALSE(db);
    EXPECT_TRUE(db.error().startsWith(QStringLiteral("Cannot open the database postgresql://")))
        << db.error().toStdString();
    EXPECT_TRUE(db.error().contains(QStringLiteral(":1/") + database_->name()));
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

} // namespace
} // namespace diurna::test
