// An import killed (SIGKILL) at a random moment, again and again: the database must pass SQLite's
// integrity check afterwards, and the examination must be there whole, with everything the file
// carries, or not at all. DIURNA_CRASH_ROUNDS sets the number of kills (a few by default).

#include "CliRunner.h"
#include "ExaminationFixture.h"
#include "TestHome.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace diurna::test {
namespace {

int rounds() {
    const int asked = qEnvironmentVariableIntValue("DIURNA_CRASH_ROUNDS");
    return asked > 0 ? asked : 6;
}

// SQLite's own verdict on the database file, read on a connection of its own.
QString integrityOf(const QString& file) {
    QString verdict;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("integrity"));
        db.setDatabaseName(file);
        if (!db.open())
            return db.lastError().text();
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("PRAGMA integrity_check")))
            while (query.next())
                verdict += query.value(0).toString();
        else
            verdict = query.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("integrity"));
    return verdict;
}

std::vector<int> countsIn(const TestHome& home) {
    auto db = TDMVesp::open(home.home(), ProgramSettings{});
    if (!db) {
        ADD_FAILURE() << db.error().toStdString();
        return {};
    }
    return exchangeTableCounts(**db);
}

// diurna-cli started on `home`, killed after `delayMs` unless it ended before.
bool runAndKill(const QStringList& args, int delayMs) {
    QProcess process;
    process.start(buildBinDir() + QStringLiteral("/diurna-cli"), args);
    if (!process.waitForStarted(10000))
        return false;
    const bool ended = process.waitForFinished(delayMs);
    if (!ended) {
        process.kill();
        process.waitForFinished(10000);
    }
    return !ended;
}

} // namespace

TEST(CrashSafety, AnImportKilledAtAnyMomentLeavesTheExaminationWholeOrAbsent) {
    TestHome sender;
    QTemporaryDir files;
    const QString file = files.filePath(QStringLiteral("exam.vsf"));
    {
        auto db = TDMVesp::open(sender.home(), ProgramSettings{});
        ASSERT_TRUE(db) << db.error().toStdString();
        ExaminationShape shape;
        shape.measurements = 696;
        shape.dayPeriods = 4;
        const BuiltExamination built = buildExamination(**db, shape);
        const CliRun exported =
            runCli({QStringLiteral("--home"), sender.path(), QStringLiteral("export"),
                    QStringLiteral("--exam"), QString::number(built.vizsAz),
                    QStringLiteral("--out"), file, QStringLiteral("--plain")});
        ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    }

    // A whole import, for what the database holds after one and how long one takes.
    std::vector<int> before, after;
    qint64 wholeMs = 0;
    {
        TestHome receiver;
        ASSERT_EQ(runCli({QStringLiteral("--home"), receiver.path(), QStringLiteral("db"),
                          QStringLiteral("init")})
                      .exitCode,
                  0);
        before = countsIn(receiver);
        QElapsedTimer timer;
        timer.start();
        const CliRun imported =
            runCli({QStringLiteral("--home"), receiver.path(), QStringLiteral("import"), file});
        wholeMs = timer.elapsed();
        ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
        after = countsIn(receiver);
        ASSERT_NE(before, after);
    }

    int killed = 0;
    for (int round = 1; round <= rounds(); ++round) {
        TestHome receiver;
        ASSERT_EQ(runCli({QStringLiteral("--home"), receiver.path(), QStringLiteral("db"),
                          QStringLiteral("init")})
                      .exitCode,
                  0);
        // Late in the run most of the time: the storage comes after the start-up.
        const int delay =
            int(QRandomGenerator::global()->bounded(qint64(wholeMs / 3), qint64(wholeMs) + 1));
        SCOPED_TRACE("killed after " + std::to_string(delay) + " ms");
        killed += runAndKill(
            {QStringLiteral("--home"), receiver.path(), QStringLiteral("import"), file}, delay);
        EXPECT_EQ(integrityOf(receiver.home().filePath(QStringLiteral("Data/abpm.sqlite"))),
                  QStringLiteral("ok"));
        const std::vector<int> counts = countsIn(receiver);
        EXPECT_TRUE(counts == before || counts == after) << "a part of the import was stored";
    }
    EXPECT_GT(killed, 0);
}

} // namespace diurna::test
