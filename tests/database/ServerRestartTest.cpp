// A server that restarts while the program runs: a private PostgreSQL of the test's own
// (scripts/postgres), restarted between two actions. Outside a transaction the next statement
// opens the connection again; inside one the action fails whole and the next one works.

#include "ScratchPostgresDatabase.h"
#include "TestHome.h"
#include "database/DataModule.h"
#include "database/DatabaseError.h"
#include "database/DatabaseInit.h"
#include "database/TransactionScope.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace diurna::test {
namespace {

// The path is fixed at compile time from DIURNA_SOURCE_DIR, so the script is found in the source
// tree wherever the test binary runs.
QString serverScript() {
    return QStringLiteral(DIURNA_SOURCE_DIR "/scripts/postgres");
}

// A server in a folder of its own, stopped when the object goes.
class PrivateServer {
  public:
    // The script's output is read as whitespace-separated NAME=VALUE words. Words with no '=' or a
    // leading '=' are skipped (at > 0). The server counts as started only when a port was
    // reported, for example "DIURNA_TEST_PG_PORT=5433".
    bool start() {
        const QString output = run(QStringLiteral("start"));
        // simplified() turns newlines into single spaces, so output one per line and output on one
        // line parse alike.
        for (const QString& word : output.simplified().split(QLatin1Char(' '))) {
            const qsizetype at = word.indexOf(QLatin1Char('='));
            if (at > 0)
                environment_[word.left(at)] = word.mid(at + 1);
        }
        started_ = environment_.contains(QStringLiteral("DIURNA_TEST_PG_PORT"));
        return started_;
    }
    // run() returns a null string only on failure. On success it appends a space, so even empty
    // output counts as success.
    bool restart() { return !run(QStringLiteral("restart")).isNull(); }
    // Members are destroyed after this body, so the temporary folder still exists while "stop"
    // runs.
    ~PrivateServer() {
        if (started_)
            run(QStringLiteral("stop"));
    }

    QString value(const char* name) const { return environment_.value(QLatin1String(name)); }
    // Every connection value comes from the private server's own report, not from the tests'
    // shared server.
    ProgramSettings settings() const {
        ProgramSettings settings;
        settings.database.dbType = 2;
        settings.database.host = value("DIURNA_TEST_PG_HOST");
        settings.database.port = value("DIURNA_TEST_PG_PORT").toInt();
        settings.database.user = value("DIURNA_TEST_PG_USER");
        settings.database.name = value("DIURNA_TEST_PG_DATABASE");
        settings.database.role = value("DIURNA_TEST_PG_GROUP");
        return settings;
    }

  private:
    // The script's standard output; a null string when it failed.
    QString run(const QString& command) {
        QProcess script;
        script.start(QStringLiteral("bash"), {serverScript(), command, dir_.path()});
        // A time-out after 120 s or a non-zero exit records a non-fatal gtest failure with the
        // script's stderr.
        if (!script.waitForFinished(120000) || script.exitCode() != 0) {
            ADD_FAILURE() << "scripts/postgres " << command.toStdString() << ": "
                          << script.readAllStandardError().toStdString();
            return QString();
        }
        return QString::fromUtf8(script.readAllStandardOutput()) + QLatin1Char(' ');
    }

    QTemporaryDir dir_;
    QHash<QString, QString> environment_;
    bool started_ = false;
};

class ServerRestartTest : public testing::Test {
  protected:
    void SetUp() override {
        // The tests' own server shows that this machine can run one.
        if (!postgresAvailable())
            GTEST_SKIP() << "no PostgreSQL test server (DIURNA_TEST_PG_HOST is not set)";
        ASSERT_TRUE(server_.start());
        // qgetenv gives a null array for an unset variable, so TearDown restores PGPASSFILE only
        // when it was set before.
        passwordFile_ = qgetenv("PGPASSFILE");
        qputenv("PGPASSFILE", server_.value("PGPASSFILE").toLocal8Bit());
        // The tables are made as the private server's role, in a home of the fixture's own that is
        // separate from the test's.
        auto initialized = initializeDatabase(admin_.home(), server_.settings());
        ASSERT_TRUE(initialized) << initialized.error().toStdString();
    }
    void TearDown() override {
        if (!passwordFile_.isNull())
            qputenv("PGPASSFILE", passwordFile_);
    }

    // This is the server process serving the connection; a different number after the restart
    // shows a new connection was opened.
    int backendOf(TDMVesp& db) {
        return db.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    }

    PrivateServer server_;
    TestHome admin_;
    QByteArray passwordFile_;
};

TEST_F(ServerRestartTest, OutsideATransactionTheConnectionIsOpenedAgainOnce) {
    TestHome home;
    auto db = TDMVesp::open(home.home(), server_.settings());
    ASSERT_TRUE(db) << db.error().toStdString();
    // Keepalives and a user time-out, so that a dead network ends a statement in seconds.
    const QString options = (*db)->connection().connectOptions();
    for (const char* option : {"keepalives=1", "keepalives_idle=", "tcp_user_timeout="})
        EXPECT_TRUE(options.contains(QLatin1String(option))) << options.toStdString();

    Row physician = (*db)->append(u"VizsOrv");
    physician.setText(u"VezetekNev", QStringLiteral("Kovács"));
    (*db)->post(physician);
    // A prepared statement the old connection knew.
    ASSERT_TRUE((*db)->locateKey(u"VizsOrv", physician.key()));
    const int before = backendOf(**db);

    ASSERT_TRUE(server_.restart());
    // This is the first statement after the restart, and it must succeed without the test
    // reconnecting anything.
    std::optional<Row> found = (*db)->locateKey(u"VizsOrv", physician.key());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->text(u"VezetekNev"), QStringLiteral("Kovács"));
    EXPECT_NE(backendOf(**db), before);
    found->setText(u"Intezet", QStringLiteral("Rendelő"));
    (*db)->post(*found);
    // A read of the selection also works on the new connection; the physician was posted but never
    // selected, so vizsOrvAz reads -1.
    EXPECT_EQ((*db)->selection().vizsOrvAz, -1);
}

TEST_F(ServerRestartTest, InsideATransactionTheActionFailsWholeAndTheNextOneWorks) {
    TestHome home;
    auto db = TDMVesp::open(home.home(), server_.settings());
    ASSERT_TRUE(db) << db.error().toStdString();
    // The first row is posted before the restart. The second post meets the dropped connection and
    // throws DatabaseError, so commit() is never reached.
    EXPECT_THROW(
        {
            TransactionScope scope(**db);
            Row first = (*db)->append(u"VizsOrv");
            first.setText(u"VezetekNev", QStringLiteral("Első"));
            (*db)->post(first);
            ASSERT_TRUE(server_.restart());
            Row second = (*db)->append(u"VizsOrv");
            second.setText(u"VezetekNev", QStringLiteral("Második"));
            (*db)->post(second);
            scope.commit();
        },
        DatabaseError);
    // Zero rows shows that the insert made before the restart was not kept either.
    EXPECT_EQ((*db)->count(u"VizsOrv"), 0);
    Row physician = (*db)->append(u"VizsOrv");
    physician.setText(u"VezetekNev", QStringLiteral("Harmadik"));
    (*db)->post(physician);
    // The next action, outside any scope, works on the reopened connection.
    EXPECT_EQ((*db)->count(u"VizsOrv"), 1);
}

} // namespace
} // namespace diurna::test
