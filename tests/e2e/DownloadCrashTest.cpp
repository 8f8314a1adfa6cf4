// A download killed (SIGKILL) at a random moment, again and again, on the embedded database:
// afterwards SQLite's integrity check passes and the examination holds either every measurement
// of the monitor or none. DIURNA_CRASH_ROUNDS sets the number of kills (a few by default).

#include "CliRunner.h"
#include "DatabaseTest.h"
#include "SimulatorProcess.h"
#include "TestHome.h"
#include "database/DataModule.h"
#include "examinations/PresetStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace diurna;
using namespace diurna::test;

namespace {

// Returns DIURNA_CRASH_ROUNDS when it holds a positive integer, and 3 otherwise.
// qEnvironmentVariableIntValue gives 0 for an unset or non-numeric variable, so "abc", "0" and
// "-2" all give 3 rounds.
int rounds() {
    const int asked = qEnvironmentVariableIntValue("DIURNA_CRASH_ROUNDS");
    return asked > 0 ? asked : 3;
}

// SQLite's own verdict on the database file, and the rows of one examination, read on a
// connection of its own.
struct FileState {
    QString integrity;
    // -1 stays when the query fails or gives no row, so a missing table or examination is not
    // mistaken for a real count of zero.
    int measurements = -1;
    int lastNumber = -1;
};

// Reads the file on a connection named "crash-check": integrity first, then the MerErtek count and
// LastMerSzam of vizsAz. The inner block lets the QSqlDatabase and QSqlQuery handles go out of
// scope before removeDatabase, as Qt requires. Each round reuses the same connection name, which
// works only because it was removed the time before.
FileState stateOf(const QString& file, int vizsAz) {
    FileState state;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crash-check"));
        db.setDatabaseName(file);
        if (!db.open()) {
            state.integrity = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("PRAGMA integrity_check")))
                while (query.next())
                    state.integrity += query.value(0).toString();
            // vizsAz is an int placed into the SQL text by arg(), so no quoting is needed.
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM MerErtek WHERE VizsAz = %1")
                               .arg(vizsAz)) &&
                query.next())
                state.measurements = query.value(0).toInt();
            if (query.exec(QStringLiteral("SELECT LastMerSzam FROM Vizsgalat WHERE VizsAz = %1")
                               .arg(vizsAz)) &&
                query.next())
                state.lastNumber = query.value(0).toInt();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("crash-check"));
    return state;
}

// Puts the saved copy back in place of the database. Leftover -wal, -shm and -journal files from a
// killed run are deleted first, because SQLite would otherwise apply them to the restored file.
// QFile::copy does not overwrite an existing file, which is why `to` itself is removed too.
bool copyOver(const QString& from, const QString& to) {
    QFile::remove(to);
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(to + QLatin1String(suffix));
    return QFile::copy(from, to);
}

class DownloadCrash : public DatabaseTest {};

} // namespace

TEST_P(DownloadCrash, AKilledDownloadStoresTheExaminationWholeOrNotAtAll) {
    const int physician = post("VizsOrv", {{"VezetekNev", QStringLiteral("Szabó")},
                                           {"Pecsetszam", QStringLiteral("1")}})
                              .key();
    const int patient =
        post("Beteg", {{"VizsOrvAz", physician}, {"VezetekNev", QStringLiteral("Kiss")}}).key();
    const std::vector<Preset> presets = ensurePresets(db(), physician);
    ASSERT_FALSE(presets.empty());
    // Closes the test's own connection so that only the CLI processes below use the file.
    closeModule();

    QTemporaryDir dir;
    const QString line = dir.filePath(QStringLiteral("monitor"));
    const QString memory = dir.filePath(QStringLiteral("monitor.state"));
    const QStringList atHome{QStringLiteral("--home"), home().path()};
    int vizsAz = -1;
    {
        // This simulator is only for programming and ends with the block, before the --wear run
        // changes its state file.
        SimulatorProcess monitor(line, {"--state", memory, "--family", "block"});
        ASSERT_TRUE(monitor.ready()) << monitor.firstLine().toStdString();
        const CliRun program = runCli(
            atHome +
            QStringList{"program", "--port-path", line, "--patient", QString::number(patient),
                        "--physician", QString::number(physician), "--preset",
                        QString::number(presets.front().perAz), "--start", "2025-08-20 21:50"});
        ASSERT_EQ(program.exitCode, 0) << program.err.toStdString();
        // The program command prints the new VizsAz on stdout.
        vizsAz = program.out.trimmed().toInt();
    }
    QString errors;
    ASSERT_EQ(SimulatorProcess::runOnce({"--state", memory, "--wear"}, &errors), 0)
        << errors.toStdString();

    const QString database = home().home().filePath(QStringLiteral("Data/abpm.sqlite"));
    const QString programmed = dir.filePath(QStringLiteral("programmed.sqlite"));
    // A copy of the database as it stands just after programming, with nothing downloaded. Every
    // round starts again from this copy.
    ASSERT_TRUE(QFile::copy(database, programmed));
    const QStringList download = atHome + QStringList{"download", "--port-path", line};

    // One whole download: what it stores and how long it takes.
    qint64 wholeMs = 0;
    // The state after a download that was not killed. Its measurement count is the "every" that
    // each killed round is compared against.
    FileState whole;
    {
        SimulatorProcess monitor(line, {"--state", memory});
        ASSERT_TRUE(monitor.ready());
        QElapsedTimer timer;
        timer.start();
        const CliRun run = runCli(download);
        wholeMs = timer.elapsed();
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        whole = stateOf(database, vizsAz);
        ASSERT_GT(whole.measurements, 0);
    }

    for (int round = 1; round <= rounds(); ++round) {
        ASSERT_TRUE(copyOver(programmed, database));
        SimulatorProcess monitor(line, {"--state", memory});
        ASSERT_TRUE(monitor.ready());
        // Mostly near the end, where the storage runs.
        const int delay =
            int(QRandomGenerator::global()->bounded(qint64(wholeMs * 6 / 10), qint64(wholeMs) + 1));
        SCOPED_TRACE("killed after " + std::to_string(delay) + " ms");
        QProcess process;
        process.start(buildBinDir() + QStringLiteral("/diurna-cli"), download);
        ASSERT_TRUE(process.waitForStarted(10000));
        // A download that ends before the delay is not killed. That round then checks a finished
        // download. On Unix, QProcess::kill sends SIGKILL.
        if (!process.waitForFinished(delay)) {
            process.kill();
            process.waitForFinished(10000);
        }
        const FileState after = stateOf(database, vizsAz);
        EXPECT_EQ(after.integrity, QStringLiteral("ok"));
        EXPECT_TRUE(after.measurements == 0 || after.measurements == whole.measurements)
            << after.measurements << " of " << whole.measurements;
        // Zero measurements must go with a LastMerSzam of 0 or a missing value (-1), and any
        // stored measurements must go with a nonzero LastMerSzam.
        EXPECT_EQ(after.measurements == 0, after.lastNumber == 0 || after.lastNumber == -1)
            << "LastMerSzam " << after.lastNumber;
    }
}

// The SIGKILL checks SQLite's own file; the server keeps its transactions by itself.
INSTANTIATE_TEST_SUITE_P(Sqlite, DownloadCrash, testing::Values(Backend::Sqlite), backendName);
