// The FHIR bundle and the CSV table of an examination the simulator recorded and diurna-cli
// downloaded: the bundle passes the official FHIR R4 schema (the check scripts/test installs),
// its references resolve, its readings meet the blood-pressure profile, and its numbers are the
// statistics' numbers.

#include "BundleChecks.h"
#include "CliRunner.h"
#include "SimulatorProcess.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace diurna::test;

namespace {

CliRun cli(const QString& home, const QStringList& args) {
    return runCli(QStringList{QStringLiteral("--home"), home} + args);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Bench {
    QTemporaryDir dir;
    QString home = dir.filePath(QStringLiteral("home"));
    QString line = dir.filePath(QStringLiteral("monitor"));
    QString memory = dir.filePath(QStringLiteral("monitor.state"));
    QStringList port() const { return {QStringLiteral("--port-path"), line}; }
    QStringList state() const { return {QStringLiteral("--state"), memory}; }
};

// Valid readings in the table: event 0 or 1 with the valid flag.
int validReadings(const QByteArray& csv) {
    int count = 0;
    const QList<QByteArray> lines = csv.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].trimmed().split(',');
        if (fields.size() >= 9 && (fields[8] == "0" || fields[8] == "1") && fields[5] == "1")
            ++count;
    }
    return count;
}

} // namespace

TEST(FhirExportCommand, ADownloadedExaminationIsASoundR4Bundle) {
    Bench bench;
    ASSERT_EQ(cli(bench.home, {"demo"}).exitCode, 0);
    int vizsAz = -1;
    {
        SimulatorProcess monitor(bench.line, bench.state() + QStringList{"--family", "block"});
        ASSERT_TRUE(monitor.ready());
        const CliRun sent =
            cli(bench.home, QStringList{"program"} + bench.port() +
                                QStringList{"--patient", "1", "--physician", "1", "--preset", "1",
                                            "--start", "2025-08-20 21:50"});
        ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString();
        vizsAz = sent.out.trimmed().toInt();
    }
    ASSERT_EQ(SimulatorProcess::runOnce(bench.state() + QStringList{"--wear"}), 0);
    {
        SimulatorProcess monitor(bench.line, bench.state());
        ASSERT_TRUE(monitor.ready());
        const CliRun download = cli(bench.home, QStringList{"download"} + bench.port());
        ASSERT_EQ(download.exitCode, 0) << download.err.toStdString();
    }
    const QString exam = QString::number(vizsAz);
    const QString json = bench.dir.filePath(QStringLiteral("exam.json"));
    const QString csv = bench.dir.filePath(QStringLiteral("exam.csv"));
    const CliRun fhirRun = cli(bench.home, {"export", "--exam", exam, "--fhir", json});
    ASSERT_EQ(fhirRun.exitCode, 0) << fhirRun.err.toStdString();
    EXPECT_EQ(fhirRun.out, json + QLatin1Char('\n'));
    const CliRun csvRun = cli(bench.home, {"export", "--exam", exam, "--csv", csv});
    ASSERT_EQ(csvRun.exitCode, 0) << csvRun.err.toStdString();

    const QJsonObject bundle = QJsonDocument::fromJson(readFile(json)).object();
    ASSERT_EQ(bundle[QStringLiteral("resourceType")], QStringLiteral("Bundle"));
    EXPECT_EQ(bundleProblems(bundle), QStringList());
    const int valid = validReadings(readFile(csv));
    EXPECT_GT(valid, 40);
    EXPECT_EQ(bloodPressuresWith(bundle, QStringLiteral("final")), valid);

    const CliRun stats = cli(bench.home, {"stats", "--exam", exam});
    ASSERT_EQ(stats.exitCode, 0) << stats.err.toStdString();
    const QJsonObject mean =
        QJsonDocument::fromJson(stats.out.toUtf8()).object()[QStringLiteral("mean")].toObject();
    const auto twentyFourHours = observationCoded(bundle, QStringLiteral("97844-5"));
    ASSERT_TRUE(twentyFourHours);
    EXPECT_EQ(componentValue(*twentyFourHours, QStringLiteral("8490-5")),
              mean[QStringLiteral("sys")].toDouble());
    EXPECT_EQ(componentValue(*twentyFourHours, QStringLiteral("8472-3")),
              mean[QStringLiteral("dia")].toDouble());

    // A whole day of readings has both periods' means and the interpretation's findings.
    for (const char* code :
         {"awake-mean", "asleep-mean", "recording-quality", "dipping-class", "ambulatory-class"})
        EXPECT_TRUE(observationCoded(bundle, QString::fromLatin1(code))) << code;

    const auto verdict = validateAgainstSchema(json);
    if (!verdict)
        GTEST_SKIP() << "the FHIR R4 schema check is not installed (DIURNA_FHIR_VALIDATOR is not "
                        "set; scripts/test installs it): the bundle was NOT schema-validated";
    EXPECT_TRUE(verdict->valid) << verdict->output.toStdString();
}

TEST(FhirExportCommand, UsageAndFailures) {
    Bench bench;
    ASSERT_EQ(cli(bench.home, {"demo"}).exitCode, 0);
    const QString json = bench.dir.filePath(QStringLiteral("exam.json"));
    for (const QStringList& args :
         {QStringList{"export", "--exam", "1", "--fhir", json, "--csv", json},
          QStringList{"export", "--exam", "1", "--fhir", json, "--plain"},
          QStringList{"export", "--exam", "1", "--csv"}, QStringList{"export", "--fhir", json}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(cli(bench.home, args).exitCode, 2);
    }
    const CliRun missing = cli(bench.home, {"export", "--exam", "9999", "--fhir", json});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.endsWith(QStringLiteral("There is no examination 9999.\n")))
        << missing.err.toStdString();
    EXPECT_FALSE(QFile::exists(json));
}
