// The FHIR bundle and the CSV table of one examination on a real database (SQLite, and
// PostgreSQL when the test server runs): what goes out, at which clock offset across a
// daylight-saving night, how the table survives a reader, and that a failed export leaves no file.

#include "BundleChecks.h"
#include "DatabaseTest.h"
#include "ExaminationFixture.h"
#include "analysis/ExaminationStatistics.h"
#include "exchange/ExportSource.h"
#include "exchange/ExportTime.h"
#include "exchange/FhirBundle.h"
#include "exchange/ReadingsCsv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>

namespace diurna::test {
namespace {

// Returns an empty array when the file cannot be read, which parses as an empty JSON object.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Budapest for the length of one test: the fixture's readings run through the night its clocks
// skip 02:00-03:00 (30 March 2025).
class BudapestZone {
  public:
    // Saves whether TZ was set and its value, then sets the zone; tzset makes the C library reread
    // TZ so local-time conversions follow it.
    BudapestZone() : old_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", "Europe/Budapest");
        tzset();
    }
    // Restores the earlier value, or removes TZ if it was unset, and rereads it; as a scoped
    // object it does so even when an ASSERT ends the test early.
    ~BudapestZone() {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }

  private:
    QByteArray old_;
    bool had_;
};

class FhirExport : public DatabaseTest {
  protected:
    // Writes the bundle of one examination with Guideline::Esh2023 to exam.json and parses it; a
    // failed write leaves an empty object, which the callers' isEmpty check catches.
    QJsonObject exportedBundle(int vizsAz) {
        const QString path = files.filePath(QStringLiteral("exam.json"));
        const Outcome written = WriteFhirBundle(db(), path, vizsAz, Guideline::Esh2023);
        EXPECT_TRUE(written) << (written ? "" : written.error().toStdString());
        return QJsonDocument::fromJson(readFile(path)).object();
    }
    QTemporaryDir files;
};

TEST(ExportTime, OneOffsetForTheWholeExamination) {
    BudapestZone zone;
    // Programmed in winter time: the readings after the change keep +01:00, as the monitor's
    // clock did; 02:30 of the skipped hour is written as the monitor recorded it.
    const double programmed = 45746.0 + 50.0 / 1440; // 2025-03-30 00:50
    // The second argument is the first reading's time, 0 here because a programming time is given.
    const int offset = examinationUtcOffset(programmed, 0);
    EXPECT_EQ(offset, 3600);
    // 150/1440 of a day is 02:30, inside the skipped hour, written with the examination's 3600
    // seconds as +01:00.
    EXPECT_EQ(isoDateTime(45746.0 + 150.0 / 1440, offset),
              QStringLiteral("2025-03-30T02:30:00+01:00"));
    // Half a day is 12:00, after the change, yet it keeps +01:00.
    EXPECT_EQ(isoDateTime(45746.0 + 0.5, offset), QStringLiteral("2025-03-30T12:00:00+01:00"));
    // Programmed in summer time, worn into the autumn night that repeats 02:00-03:00.
    const double autumn = 45955.0 + 20.0 / 24; // 2025-10-25 20:00
    // 20/24 of a day is 20:00 in summer time, 7200 seconds; the next day's 02:30, in the repeated
    // hour, is written with +02:00.
    EXPECT_EQ(examinationUtcOffset(autumn, 0), 7200);
    EXPECT_EQ(isoDateTime(45956.0 + 150.0 / 1440, 7200),
              QStringLiteral("2025-10-26T02:30:00+02:00"));
    // Without a programming time, the first reading stands in; in the skipped hour, the offset
    // the clocks showed before it.
    EXPECT_EQ(examinationUtcOffset(0, 45746.0 + 150.0 / 1440), 3600);
    // Day count 1.25 is one day after the zero day plus six hours; -16200 seconds is minus four
    // and a half hours, written -04:30.
    EXPECT_EQ(isoDateTime(1.25, -16200), QStringLiteral("1899-12-31T06:00:00-04:30"));
}

TEST_P(FhirExport, ReadingsGoOutAsVitalSignsWithOneOffsetAndResolvedReferences) {
    BudapestZone zone;
    ExaminationShape shape;
    shape.measurements = 12; // 01:00 to 06:30 across the skipped hour
    const BuiltExamination built = buildExamination(db(), shape);
    const QJsonObject bundle = exportedBundle(built.vizsAz);
    // An empty object means the write or the parse failed.
    ASSERT_FALSE(bundle.isEmpty());
    EXPECT_EQ(bundle[QStringLiteral("type")], QStringLiteral("collection"));
    // bundleProblems lists what its checks find wrong; none are expected.
    EXPECT_EQ(bundleProblems(bundle), QStringList());

    // Rows 0, 1, 3, 4, 6, 7, 9, 10 hold readings (events 2 and 5 are patient events); rows 4 and
    // 9 are invalid.
    EXPECT_EQ(bloodPressuresWith(bundle, QStringLiteral("final")), 6);
    EXPECT_EQ(bloodPressuresWith(bundle, QStringLiteral("entered-in-error")), 2);

    QStringList times;
    QString comment;
    // Collects the times of blood-pressure observations, picked by their profile, in bundle order;
    // comment ends with the last note found.
    for (const QJsonValue& resource : resourcesOf(bundle)) {
        const QString time = resource[QStringLiteral("effectiveDateTime")].toString();
        if (resource[QStringLiteral("meta")][QStringLiteral("profile")][0] ==
            QStringLiteral("http://hl7.org/fhir/StructureDefinition/bp")) {
            times << time;
            if (resource[QStringLiteral("note")].isArray())
                comment = resource[QStringLiteral("note")][0][QStringLiteral("text")].toString();
        }
    }
    // Eight readings, every one at +01:00, including 02:30 and those after the change.
    EXPECT_EQ(times, (QStringList{"2025-03-30T01:00:00+01:00", "2025-03-30T01:30:00+01:00",
                                  "2025-03-30T02:30:00+01:00", "2025-03-30T03:00:00+01:00",
                                  "2025-03-30T04:00:00+01:00", "2025-03-30T04:30:00+01:00",
                                  "2025-03-30T05:30:00+01:00", "2025-03-30T06:00:00+01:00"}));
    EXPECT_EQ(comment, QStringLiteral("ébredés"));

    // The Patient resource comes first in the bundle.
    const auto patient = resourcesOf(bundle)[0].toObject();
    EXPECT_EQ(patient[QStringLiteral("resourceType")], QStringLiteral("Patient"));
    EXPECT_EQ(patient[QStringLiteral("birthDate")], QStringLiteral("1956-10-23"));
    EXPECT_EQ(patient[QStringLiteral("gender")], QStringLiteral("male"));
    EXPECT_EQ(patient[QStringLiteral("name")][0][QStringLiteral("family")],
              QStringLiteral("Szőke"));
    EXPECT_EQ(patient[QStringLiteral("identifier")][0][QStringLiteral("value")],
              QStringLiteral("123456788"));
}

TEST_P(FhirExport, TheTwentyFourHourMeanIsTheStatisticsMean) {
    const BuiltExamination built = buildExamination(db());
    const QJsonObject bundle = exportedBundle(built.vizsAz);
    // The bundle's mean is checked against examinationStatistics over the same single examination.
    const auto statistics = examinationStatistics(db(), {built.vizsAz});
    ASSERT_TRUE(statistics);
    const auto mean = observationCoded(bundle, QStringLiteral("97844-5"));
    ASSERT_TRUE(mean);
    // Compared exactly, without a tolerance.
    EXPECT_EQ(componentValue(*mean, QStringLiteral("8490-5")), statistics->mean.sys);
    EXPECT_EQ(componentValue(*mean, QStringLiteral("8472-3")), statistics->mean.dia);
    EXPECT_TRUE(observationCoded(bundle, QStringLiteral("recording-quality")));
}

TEST_P(FhirExport, TheCsvRoundTripsThroughPythonsReader) {
    BudapestZone zone;
    const BuiltExamination built = buildExamination(db());
    // A comma, double quotes, a line break and accented letters, all of which the CSV must quote
    // or keep; left(30) keeps all 22 characters.
    const QString tricky = QStringLiteral("fáj, \"erősen\" ő\nmásnap");
    Cursor rows = db().measurements(built.vizsAz);
    Row second = rows.rows().at(1);
    // The second measurement, which becomes table row 2 after the header.
    second.setText(u"Megjegyzes", tricky.left(30));
    db().post(second);

    const QString path = files.filePath(QStringLiteral("readings.csv"));
    ASSERT_TRUE(WriteReadingsCsv(db(), path, built.vizsAz));
    // Neither group nor others may read the CSV.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    QProcess python;
    // Python's csv module, opened with UTF-8 and newline='', keeps a quoted line break inside its
    // field; the rows are printed as JSON for parsing here.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                 "    print(json.dumps(list(csv.reader(f))))\n"),
                  path});
    // Waits at most 60 seconds for the interpreter.
    ASSERT_TRUE(python.waitForFinished(60'000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonArray table = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    // The header plus six measurement rows, ten columns each.
    ASSERT_EQ(table.size(), 7);
    EXPECT_EQ(table[0].toArray().size(), 10);
    EXPECT_EQ(table[0][0], QStringLiteral("time"));
    EXPECT_EQ(table[2].toArray(), (QJsonArray{"2025-03-30T01:30:00+01:00", "121", "71", "91", "61",
                                              "1", "0", "3", "1", tricky.left(30)}));
    // A patient event holds no reading.
    EXPECT_EQ(table[3][1], QString());
    // The event row's ninth column reads 2 while its reading columns are empty.
    EXPECT_EQ(table[3][8], QStringLiteral("2"));
    // The 02:30 reading keeps the examination's +01:00.
    EXPECT_EQ(table[4][0], QStringLiteral("2025-03-30T02:30:00+01:00"));
}

TEST_P(FhirExport, AFailedExportLeavesNoFile) {
    const BuiltExamination built = buildExamination(db());
    const QString old = files.filePath(QStringLiteral("old.json"));
    // Creates an empty file; the temporary QFile closes it when destroyed.
    QFile(old).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::exists(old));
    // No examination has this key, so the export fails.
    const Outcome missing = WriteFhirBundle(db(), old, built.vizsAz + 100, Guideline::Esh2023);
    EXPECT_FALSE(missing);
    EXPECT_FALSE(QFile::exists(old)) << "an older file would pass for the new export";

    // The folders on this path do not exist, so the CSV file cannot be opened.
    const QString nowhere = files.filePath(QStringLiteral("no/such/folder/readings.csv"));
    const Outcome unwritable = WriteReadingsCsv(db(), nowhere, built.vizsAz);
    ASSERT_FALSE(unwritable);
    EXPECT_TRUE(unwritable.error().startsWith(QStringLiteral("The CSV file could not be written")))
        << unwritable.error().toStdString();
    // Neither failure left a file: the old one is gone and no partial CSV appeared.
    EXPECT_TRUE(QDir(files.path()).entryList(QDir::Files).isEmpty());
}

// Runs every TEST_P of the fixture once for each backend parameter that GetParam returns.
DIURNA_ON_BOTH_BACKENDS(FhirExport);

} // namespace
} // namespace diurna::test
