#pragma once

#include "ScratchPostgresDatabase.h"
#include "TestHome.h"
#include "database/DataModule.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace diurna::test {

enum class Backend { Sqlite, Postgres };

// A data-module test that runs once on the embedded SQLite file and once on a fresh database of
// the test PostgreSQL server (skipped when no server was started).
class DatabaseTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Settings that reach this test's database, with that language file configured.
    ProgramSettings settings(const QString& language = QString()) const;
    // Opens the module on this test's database; fails the test when it cannot.
    // The language as a seeded configuration names it, unless a test says otherwise.
    std::unique_ptr<TDMVesp> openModule(const QString& language = QStringLiteral("Eng.msg")) const;
    // Closes and opens again, as the next program start would (on a server after the
    // administrator's db init, which brings an older layout up to date).
    void reopen();
    // Closes the module, as a program that ends does.
    void closeModule() { db_.reset(); }

    TDMVesp& db() { return *db_; }
    // Appends and posts one row with these column values; the row comes back with its key.
    Row post(const char* table, const ColumnValues& values);
    const TestHome& home() const { return home_; }

  private:
    TestHome home_;
    std::unique_ptr<ScratchPostgresDatabase> postgres_;
    std::unique_ptr<TDMVesp> db_;
};

std::string backendName(const testing::TestParamInfo<Backend>& info);

} // namespace diurna::test

#define DIURNA_ON_BOTH_BACKENDS(Suite)                                                             \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        Backends, Suite,                                                                           \
        testing::Values(diurna::test::Backend::Sqlite, diurna::test::Backend::Postgres),           \
        diurna::test::backendName)
