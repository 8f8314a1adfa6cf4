// Start-up cost of the data module on an empty and on a large clinical database: opening,
// reading the selection row and the two names the main window shows. The large database may
// cost at most 10 % more than the empty one.
//
//   build/bench/database_open_bench [--runs N] [--postgres]
// --postgres measures the test server of DIURNA_TEST_PG_* as well (scratch databases).

#include "BenchMeasure.h"
#include "ClinicalDataGenerator.h"
#include "database/ConnectionHandle.h"
#include "database/DatabaseError.h"
#include "database/DatabaseInit.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace diurna;

namespace {

using Clock = std::chrono::steady_clock;

// One start as the program makes it; returns the milliseconds it took.
double timedStart(const HomeFolder& home, const ProgramSettings& settings) {
    // The timing covers the open, the selection read and both name lookups, and stops before the
    // checks below.
    const auto begin = Clock::now();
    auto database = TDMVesp::open(home, settings);
    if (!database)
        throw DatabaseError(database.error());
    const CurrentSelection selection = (*database)->selection();
    const auto physician = (*database)->physicianName(selection.vizsOrvAz);
    const auto patient = (*database)->patientName(selection.betegAz);
    const auto end = Clock::now();
    // A positive selected patient key must resolve to a name, otherwise the start counts as
    // failed.
    if (selection.betegAz > 0 && !patient)
        throw DatabaseError(QStringLiteral("the selected patient is missing"));
    (void)physician;
    return std::chrono::duration<double, std::milli>(end - begin).count();
}

// A statement on the test role's own database (creating and dropping the scratch databases).
void runOnServer(ProgramSettings::Database server, const QString& sql) {
    // Connects to the database named by DIURNA_TEST_PG_DATABASE rather than to a scratch one.
    // PostgreSQL cannot drop a database while connected to it. No password is set on the
    // connection.
    ConnectionHandle handle(QStringLiteral("QPSQL"));
    QSqlDatabase& database = handle.database();
    database.setHostName(server.host);
    database.setPort(server.port);
    database.setUserName(server.user);
    database.setDatabaseName(qEnvironmentVariable("DIURNA_TEST_PG_DATABASE"));
    QSqlQuery query(database);
    // The error text joins the connection error and the statement error, in that order.
    if (!database.open() || !query.exec(sql))
        throw DatabaseError(sql + QStringLiteral(": ") + database.lastError().text() +
                            query.lastError().text());
}

// Resolves the folder and prepares it, passing any preparation error on as a Failure.
Expected<HomeFolder> newHome(const QString& path) {
    HomeFolder home = HomeFolder::resolve(path);
    if (auto prepared = home.prepare(); !prepared)
        return Failure{prepared.error()};
    return home;
}

// After one untimed start of each, every iteration times the empty database and then the large
// one, so a slow stretch of the machine affects both lists alike.
void compare(const char* backend, const HomeFolder& emptyHome, const ProgramSettings& emptySettings,
             const HomeFolder& largeHome, const ProgramSettings& largeSettings, int runs) {
    // Warm both up once so that neither pays for the first touch of the file or server.
    timedStart(emptyHome, emptySettings);
    timedStart(largeHome, largeSettings);
    std::vector<double> empty, large;
    for (int i = 0; i < runs; ++i) {
        empty.push_back(timedStart(emptyHome, emptySettings));
        large.push_back(timedStart(largeHome, largeSettings));
    }
    // The ratio compares the medians. For example, 2.0 ms empty and 2.1 ms large give 1.05, within
    // the goal.
    const double e = bench::median(empty), l = bench::median(large);
    std::printf(
        "%-10s empty database: %8.3f ms   large database: %8.3f ms   ratio: %.3f (goal <= 1.10)\n",
        backend, e, l, l / e);
    const std::string name = std::string("database open, ") + backend;
    bench::reportMeasure((name + ", empty").c_str(), e, "ms");
    bench::reportMeasure((name + ", large").c_str(), l, "ms");
    bench::reportMeasure((name + ", large over empty").c_str(), l / e, "ratio", "<= 1.10");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // 21 runs unless --runs says otherwise.
    const int runs = bench::runsOption(args, 21);
    const bool withPostgres = args.contains(QStringLiteral("--postgres"));

    try {
        QTemporaryDir dir;
        auto emptyHome = newHome(dir.filePath(QStringLiteral("empty")));
        auto largeHome = newHome(dir.filePath(QStringLiteral("large")));
        // Passes on the empty home's error when it failed, and otherwise the large home's.
        if (!emptyHome || !largeHome)
            throw DatabaseError(emptyHome ? largeHome.error() : emptyHome.error());
        const ProgramSettings sqlite;
        // The empty home is opened once before the long generation and before any timing.
        timedStart(*emptyHome, sqlite);
        const bench::ClinicalDataSize size;
        std::printf("generating %d patients, %d examinations, %d measurements...\n", size.patients,
                    size.examinations, size.measurements);
        // Flushed so the message appears before the generation, which can take a long time.
        std::fflush(stdout);
        const auto begin = Clock::now();
        bench::generateClinicalData(*largeHome, size);
        std::printf("generated in %.1f s\n",
                    std::chrono::duration<double>(Clock::now() - begin).count());
        // Both homes use the default settings here.
        compare("SQLite", *emptyHome, sqlite, *largeHome, sqlite, runs);

        if (withPostgres) {
            ProgramSettings server;
            server.database.dbType = 2;
            server.database.host = qEnvironmentVariable("DIURNA_TEST_PG_HOST");
            server.database.port = qEnvironmentVariableIntValue("DIURNA_TEST_PG_PORT");
            server.database.user = qEnvironmentVariable("DIURNA_TEST_PG_USER");
            // As a practice sets its server up: the tables belong to the group role.
            server.database.role = qEnvironmentVariable("DIURNA_TEST_PG_GROUP");
            // Without a group role, the test user owns the scratch databases.
            if (server.database.role.isEmpty())
                server.database.role = server.database.user;
            ProgramSettings emptyServer = server, largeServer = server;
            emptyServer.database.name = QStringLiteral("diurna_bench_empty");
            largeServer.database.name = QStringLiteral("diurna_bench_large");
            // Each scratch database is dropped if present and created again, owned by the role.
            for (const char* name : {"diurna_bench_empty", "diurna_bench_large"}) {
                runOnServer(server.database,
                            QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QLatin1String(name)));
                runOnServer(server.database, QStringLiteral("CREATE DATABASE %1 OWNER %2")
                                                 .arg(QLatin1String(name), server.database.role));
            }
            // Both server databases are initialized with the empty home folder.
            for (const ProgramSettings* settings : {&emptyServer, &largeServer}) {
                if (auto initialized = initializeDatabase(*emptyHome, *settings); !initialized)
                    throw DatabaseError(initialized.error());
            }
            auto large = TDMVesp::open(*largeHome, largeServer);
            if (!large)
                throw DatabaseError(large.error());
            bench::generateClinicalData(**large, size);
            // The data module used for generating is reset before the timed starts.
            large->reset();
            compare("PostgreSQL", *emptyHome, emptyServer, *largeHome, largeServer, runs);
            // WITH (FORCE) drops each database even while connections to it remain.
            for (const char* name : {"diurna_bench_empty", "diurna_bench_large"})
                runOnServer(
                    server.database,
                    QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(QLatin1String(name)));
        }
    } catch (const DatabaseError& error) {
        std::fprintf(stderr, "database_open_bench: %s\n", error.what());
        return 1;
    }
    // Reached only when every step above completed without a DatabaseError.
    return 0;
}
