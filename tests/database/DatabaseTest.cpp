/*
 * Implements the fixture that gives each parameterized data-module test its own database. SetUp
 * creates a scratch PostgreSQL database only for the Postgres parameter, then opens the module in
 * the test home with settings that point at that database. TearDown closes the module before
 * dropping the scratch database. reopen imitates a program restart, and post inserts a row in one
 * call.
 */
#include "DatabaseTest.h"

#include "database/DatabaseInit.h"

namespace diurna::test {

void DatabaseTest::SetUp() {
    // Without a reachable server the Postgres run is skipped rather than failed, so the SQLite run
    // still covers the test.
    if (GetParam() == Backend::Postgres) {
        if (!postgresAvailable())
            GTEST_SKIP() << "no PostgreSQL test server (DIURNA_TEST_PG_HOST is not set)";
        postgres_ = std::make_unique<ScratchPostgresDatabase>();
    }
    db_ = openModule();
    ASSERT_TRUE(db_);
}

void DatabaseTest::TearDown() {
    // The module is released first, while the database it uses still exists.
    db_.reset();
    postgres_.reset();
}

ProgramSettings DatabaseTest::settings(const QString& language) const {
    ProgramSettings settings;
    if (postgres_)
        settings.database = postgres_->settings();
    settings.language = language;
    return settings;
}

std::unique_ptr<TDMVesp> DatabaseTest::openModule(const QString& language) const {
    auto opened = TDMVesp::open(home_.home(), settings(language));
    if (!opened) {
        ADD_FAILURE() << opened.error().toStdString();
        return nullptr;
    }
    return std::move(*opened);
}

Row DatabaseTest::post(const char* table, const ColumnValues& values) {
    Row row = db().append(QString::fromLatin1(table));
    for (const auto& [column, value] : values)
        row.setValue(column, value);
    db().post(row);
    return row;
}

void DatabaseTest::reopen() {
    db_.reset();
    // On a server an update's new layout arrives through the administrator's db init before
    // the workstations start again; on the embedded database the start itself brings it.
    if (postgres_) {
        auto initialized = initializeDatabase(home_.home(), settings());
        EXPECT_TRUE(initialized) << initialized.error().toStdString();
    }
    db_ = openModule();
    ASSERT_TRUE(db_);
}

std::string backendName(const testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

} // namespace diurna::test
