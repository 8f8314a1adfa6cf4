/*
 * Creates a throwaway PostgreSQL database for each test object on the server named by the
 * DIURNA_TEST_PG_* environment variables. Every administrative statement opens its own short
 * connection to the test role's database, runs one statement and throws std::runtime_error with
 * the driver's text on failure. The constructor makes a name unique within the process and across
 * processes, creates the database owned by the group role, and for Tables::Installed fills it
 * through initializeDatabase using settings(). The destructor drops the database with FORCE and
 * only logs a failure, so leaving a test never throws.
 */
#include "ScratchPostgresDatabase.h"

#include "TestHome.h"
#include "database/ConnectionHandle.h"
#include "database/DatabaseInit.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <stdexcept>
#include <unistd.h>

namespace diurna::test {
namespace {

// Returns the fallback when the variable is unset or set to an empty string; the two cases are not
// told apart.
QString environment(const char* name, const char* fallback = "") {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

// Host and user have no default. An unset or non-numeric DIURNA_TEST_PG_PORT gives 5432 or 0,
// because toInt() returns 0 for text it cannot read.
ProgramSettings::Database adminSettings() {
    ProgramSettings::Database settings;
    settings.dbType = 2;
    settings.host = environment("DIURNA_TEST_PG_HOST");
    settings.port = environment("DIURNA_TEST_PG_PORT", "5432").toInt();
    settings.user = environment("DIURNA_TEST_PG_USER");
    settings.name = environment("DIURNA_TEST_PG_DATABASE", "postgres");
    return settings;
}

// Runs one statement on the test role's own database.
void runAdminStatement(const QString& sql) {
    const ProgramSettings::Database admin = adminSettings();
    ConnectionHandle handle(QStringLiteral("QPSQL"));
    QSqlDatabase& database = handle.database();
    database.setHostName(admin.host);
    database.setPort(admin.port);
    database.setUserName(admin.user);
    database.setDatabaseName(admin.name);
    // When this throws inside the constructor, the object is never made, so its destructor does
    // not run either.
    if (!database.open())
        throw std::runtime_error(database.lastError().text().toStdString());
    QSqlQuery query(database);
    // The failed SQL is put in front of the error text, so a test failure shows which statement
    // was refused.
    if (!query.exec(sql))
        throw std::runtime_error(
            (sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
}

} // namespace

// DIURNA_TEST_PG_GROUP wins when it is non-empty; otherwise the test user is used, and the result
// is empty when both are unset.
QString testGroupRole() {
    const QString group = qEnvironmentVariable("DIURNA_TEST_PG_GROUP");
    return group.isEmpty() ? environment("DIURNA_TEST_PG_USER") : group;
}

QString secondTestRole() {
    return qEnvironmentVariable("DIURNA_TEST_PG_USER2");
}

// Only the host is checked; the user, port and password file are assumed to be there with it.
bool postgresAvailable() {
    return !qEnvironmentVariableIsEmpty("DIURNA_TEST_PG_HOST");
}

ScratchPostgresDatabase::ScratchPostgresDatabase(Tables tables) {
    // The counter is shared by every instance in the process, the pid keeps parallel processes
    // apart, and the random part covers a reused pid. Example: pid 4242, third object, random
    // value 17 gives diurna_t_4242_2_17.
    static std::atomic<int> next{0};
    name_ = QStringLiteral("diurna_t_%1_%2_%3")
                .arg(getpid())
                .arg(next++)
                .arg(QRandomGenerator::global()->generate() % 1000000);
    // The name has only lowercase letters, digits and underscores and starts with a letter, so it
    // is a valid unquoted identifier.
    runAdminStatement(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(name_, testGroupRole()));
    if (tables == Tables::None)
        return;
    TestHome home;
    ProgramSettings settings;
    // Initialization connects exactly as the tests will later: the scratch database, as the test
    // role, with the group role.
    settings.database = this->settings();
    if (auto initialized = initializeDatabase(home.home(), settings); !initialized)
        throw std::runtime_error(initialized.error().toStdString());
}

ScratchPostgresDatabase::~ScratchPostgresDatabase() {
    try {
        // FORCE ends sessions still attached to the database, and IF EXISTS makes a second drop
        // harmless.
        runAdminStatement(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
    } catch (const std::exception& error) {
        qWarning("dropping %s failed: %s", qPrintable(name_), error.what());
    }
}

ProgramSettings::Database ScratchPostgresDatabase::settings() const {
    ProgramSettings::Database settings = adminSettings();
    settings.name = name_;
    settings.role = testGroupRole();
    return settings;
}

} // namespace diurna::test
