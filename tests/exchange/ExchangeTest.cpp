// Export and import of exchange files on a real database (SQLite, and PostgreSQL when the test
// server runs): what travels, how it is merged under the receiver's keys, and that a bad file or
// a failing database leaves everything as it was.

#include "DatabaseTest.h"
#include "ExaminationFixture.h"
#include "database/DayCount.h"
#include "examinations/PeriodTimes.h"
#include "exchange/ExchangeExport.h"
#include "exchange/ExchangeImport.h"
#include "exchange/ExchangeLayout.h"
#include "exchange/ExchangeRecordCodec.h"
#include "exchange/FileCipher.h"
#include "exchange/RecordBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace diurna::test {
namespace {

namespace layout = exchange_layout;

// The sender's exchange password, set in SetUp; the enciphered-export test reuses it to encipher a
// plain record by hand and compare the result with the real export.
const QString kPassword = QStringLiteral("quarvelik");

// Returns an empty array when the file cannot be opened, so a missing file compares as zero bytes
// instead of failing inside this helper.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncate makes a reused name hold only the new bytes; the ASSERTs end only this helper, so the
// caller goes on after a failed write with the failure already recorded.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Views the array's bytes in place for the cipher and record helpers, which change them directly;
// the span stays valid only while the array is neither resized nor destroyed.
std::span<uint8_t> span(QByteArray& bytes) {
    return {reinterpret_cast<uint8_t*>(bytes.data()), size_t(bytes.size())};
}

// True only when no group or other permission bit is set and the owner can both read and write; an
// owner-only file the owner cannot write fails too.
bool privateToOwner(const QString& path) {
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions permissions = QFileInfo(path).permissions();
    return (permissions & others) == 0 && permissions.testFlag(QFileDevice::ReadOwner) &&
           permissions.testFlag(QFileDevice::WriteOwner);
}

// Shorthand for literals with accented letters, which must be read as UTF-8 and not as Latin-1.
QString s(const char* text) {
    return QString::fromUtf8(text);
}

// Each test has two installations: db() from the base fixture receives, and sender() is a second
// database opened in its own home that exports, so their keys, catalogues and configurations stay
// apart.
class ExchangeTest : public DatabaseTest {
  protected:
    // The base class may skip the test, for instance when a backend's server is not running, or
    // fail it; nothing below may run in either case.
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The receiver's settings come from the fixture's home, so what an import stores under
        // LASTDATA lands there and lastData can read it back.
        auto configuration = Configuration::load(home().home());
        ASSERT_TRUE(configuration) << configuration.error().toStdString();
        settings_ = std::make_unique<Settings>(std::move(*configuration));
        // Opened with default program settings; only senderSettings_, filled below, decides the
        // identity, password and code page an export writes.
        auto opened = TDMVesp::open(senderHome_.home(), ProgramSettings{});
        ASSERT_TRUE(opened) << opened.error().toStdString();
        sender_ = std::move(*opened);
        senderSettings_.identity.id = s("U-17");
        senderSettings_.identity.name = s("Kiss Éva");
        senderSettings_.identity.email = s("kiss.eva@example.hu");
        // Password and code page of the exchange record; the decoding tests open the same CP1250
        // page to read records back.
        senderSettings_.exchange = {kPassword, s("CP1250")};
    }

    // The sending installation: an embedded database of its own.
    TDMVesp& sender() { return *sender_; }
    // Dereferences without a check, so it is valid only after SetUp got past its early returns.
    Settings& settings() { return *settings_; }
    QString file(const QString& name) const { return files_.filePath(name); }

    // Writes one examination of the given database to a file in the temporary folder; a failed
    // write is recorded as a test failure but the path is still returned, so a later import of it
    // fails visibly as well.
    QString exportFrom(TDMVesp& from, int vizsAz, const QString& name,
                       ExportForm form = ExportForm::Plain) {
        const QString path = file(name);
        const Outcome written = WriteExchangeFile(from, senderSettings_, path, vizsAz, form);
        EXPECT_TRUE(written) << written.error().toStdString();
        return path;
    }

    // Builds an examination of the given shape in the sender's database and exports it plainly:
    // the usual way a test gets a file to import.
    QString sent(const ExaminationShape& shape = {}, const QString& name = s("exam.vsf")) {
        const BuiltExamination built = buildExamination(sender(), shape);
        return exportFrom(sender(), built.vizsAz, name);
    }

    // Raw result, for tests that expect a refusal; imported below is for imports that must
    // succeed.
    Expected<ImportedExamination> import(const QString& path) {
        return ImportExchangeFile(db(), settings(), path);
    }

    // On failure records the error and returns a default-constructed result, so the test continues
    // with keys that match nothing.
    ImportedExamination imported(const QString& path) {
        auto result = import(path);
        EXPECT_TRUE(result) << result.error().toStdString();
        return result ? *result : ImportedExamination{};
    }

    // Reads a value the import stores in the receiver's configuration under the LASTDATA section.
    QString lastData(const char* key) const {
        return settings_->configuration().text(s("LASTDATA"), QString::fromLatin1(key));
    }

    // The stored columns of a block agree with the sender's row, apart from the keys.
    void expectSameColumns(const Row& got, const Row& sentRow, const RecordBlock& block,
                           std::initializer_list<const char*> keys) {
        // Every field of the block's layout is checked except those named in keys, which the
        // import renumbers, and those the sender's row does not hold.
        for (const RecordField& field : block.fields) {
            // Names are compared with the raw column string through qstrcmp, so each key must be
            // written exactly as the layout spells the column.
            if (std::any_of(keys.begin(), keys.end(),
                            [&field](const char* key) { return qstrcmp(key, field.column) == 0; }))
                continue;
            const QString column = field.name();
            if (!sentRow.has(column))
                continue;
            // The field's kind chooses the accessor; anything neither text nor flag is compared as
            // a real number.
            if (field.kind == FieldKind::Text)
                EXPECT_EQ(got.text(column), sentRow.text(column)) << field.column;
            else if (field.kind == FieldKind::Flag)
                EXPECT_EQ(got.flag(column), sentRow.flag(column)) << field.column;
            else
                EXPECT_EQ(got.real(column), sentRow.real(column)) << field.column;
        }
    }

    // Protected so tests can hand the sender's identity and exchange settings straight to
    // WriteExchangeFile.
    ProgramSettings senderSettings_;

  private:
    // Members are destroyed in reverse order: the sender's database closes first, then its home
    // and the folder of files are removed.
    QTemporaryDir files_;
    TestHome senderHome_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<TDMVesp> sender_;
};

TEST_P(ExchangeTest, EveryBlockArrivesUnderTheReceiversOwnKeys) {
    // The receiver has data of its own, so its counters are ahead of the sender's.
    buildExamination(db(), {.physicianFamily = s("Nagy"),
                            .physicianStamp = s("99999"),
                            .patientFamily = s("Tóth"),
                            .tajszam = s("987654321")});
    // The sender starts from an empty database, so without renumbering its keys could collide with
    // the receiver's existing rows; the EXPECT_NE checks below depend on that.
    const BuiltExamination built = buildExamination(sender());
    // A file name with a space and accented letters, which export and import must both handle.
    const QString path = exportFrom(sender(), built.vizsAz, s("Szőke Árpád.vsf"));
    // 62272 bytes is the fixed record size; the bad-file test measures short and long files
    // against it.
    EXPECT_EQ(QFileInfo(path).size(), 62272);
    EXPECT_TRUE(privateToOwner(path)) << "patient data are for the owner only";

    // Connected only now, so only signals raised by the import itself are counted.
    int physicianEvents = 0, patientEvents = 0;
    QObject::connect(&db().events(), &SelectionEvents::physicianChanged,
                     [&physicianEvents] { ++physicianEvents; });
    QObject::connect(&db().events(), &SelectionEvents::patientChanged,
                     [&patientEvents] { ++patientEvents; });
    const ImportedExamination got = imported(path);
    // The examination number travels unchanged, while all three keys are the receiver's own.
    EXPECT_EQ(got.vizsNev, built.vizsNev);
    EXPECT_NE(got.vizsOrvAz, built.vizsOrvAz);
    EXPECT_NE(got.betegAz, built.betegAz);
    EXPECT_NE(got.vizsAz, built.vizsAz);

    // Looks up one row by its table's key in either database and dereferences it.
    const auto row = [](const TDMVesp& from, const char* table, int key) {
        return *from.locateKey(QString::fromLatin1(table), key);
    };
    // Each block is compared column by column with the sender's row, leaving out the row's own key
    // and its foreign keys, which are checked against the new keys separately.
    expectSameColumns(row(db(), "VizsOrv", got.vizsOrvAz),
                      row(sender(), "VizsOrv", built.vizsOrvAz), layout::physician(),
                      {"VizsOrvAz"});
    const Row patient = row(db(), "Beteg", got.betegAz);
    expectSameColumns(patient, row(sender(), "Beteg", built.betegAz), layout::patient(),
                      {"BetegAz", "VizsOrvAz"});
    // The foreign keys point at the receiver's new rows, not at the sender's numbers.
    EXPECT_EQ(patient.integer(u"VizsOrvAz"), got.vizsOrvAz);
    const Row examination = row(db(), "Vizsgalat", got.vizsAz);
    expectSameColumns(examination, row(sender(), "Vizsgalat", built.vizsAz), layout::examination(),
                      {"VizsAz", "VizsOrvAz", "BetegAz"});
    EXPECT_EQ(examination.integer(u"VizsOrvAz"), got.vizsOrvAz);
    EXPECT_EQ(examination.integer(u"BetegAz"), got.betegAz);
    EXPECT_EQ(examination.integer(u"MerTervAz"), 4) << "the sender's preset key, unchanged";
    expectSameColumns(row(db(), "VizsDay", got.vizsAz), row(sender(), "VizsDay", built.vizsAz),
                      layout::protocol(), {"VizsAz"});
    // Risk factors are found by patient, through the link column BetegAzon rather than BetegAz.
    expectSameColumns(*db().locate(u"betegadatok", {{s("BetegAzon"), got.betegAz}}),
                      *sender().locate(u"betegadatok", {{s("BetegAzon"), built.betegAz}}),
                      layout::riskFactors(), {"JellemzoAzon", "BetegAzon"});
    expectSameColumns(row(db(), "OrvBeallit", got.vizsOrvAz),
                      row(sender(), "OrvBeallit", built.vizsOrvAz), layout::physicianSettings(),
                      {"OrvAz"});

    // Only the newest laboratory result travels, each value rounded half to even.
    const Cursor laboratory = db().select(u"Labor", {{s("BetegAz"), got.betegAz}});
    // A single row, whatever the sender's patient holds.
    ASSERT_EQ(laboratory.count(), 1);
    const Row& lab = laboratory.rows().front();
    EXPECT_EQ(lab.dayCount(u"Labor_datum"), toDayCount(QDate(2025, 3, 1)));
    EXPECT_EQ(lab.real(u"Koleszterin"), 6.0);
    EXPECT_EQ(lab.real(u"HDL_koleszterin"), 2.0);
    EXPECT_EQ(lab.real(u"Triglicerid"), 2.0);
    EXPECT_EQ(lab.real(u"Ehomi_vercukor"), 6.0);
    EXPECT_EQ(lab.real(u"Fibrinogen"), 4.0);
    EXPECT_EQ(lab.real(u"Hugysav"), 350.0);
    // The unit contains µ, which must survive the code-page round trip.
    EXPECT_EQ(lab.text(u"Kreatinin_mertegys"), s("µmol/l"));

    // Compares every row one owner has in a table, pairing rows by cursor order; the ASSERT inside
    // the lambda ends only the lambda, so a count mismatch still lets the next table be checked.
    const auto compareAll = [&](const char* table, const char* owner, int ownerGot, int ownerSent,
                                const RecordBlock& block, std::initializer_list<const char*> keys) {
        const Cursor gotRows =
            db().select(QString::fromLatin1(table), {{QString::fromLatin1(owner), ownerGot}});
        const Cursor sentRows =
            sender().select(QString::fromLatin1(table), {{QString::fromLatin1(owner), ownerSent}});
        ASSERT_EQ(gotRows.count(), sentRows.count()) << table;
        for (int i = 0; i < gotRows.count(); ++i)
            expectSameColumns(gotRows.rows()[size_t(i)], sentRows.rows()[size_t(i)], block, keys);
    };
    // Measurements and day periods hang on the examination, office readings on the patient through
    // BetegAzon.
    compareAll("MerErtek", "VizsAz", got.vizsAz, built.vizsAz, layout::measurements(),
               {"MerErtAz", "VizsAz"});
    compareAll("Napszak", "VizsAz", got.vizsAz, built.vizsAz, layout::dayPeriods(), {"VizsAz"});
    compareAll("rendintvernyomas", "BetegAzon", got.betegAz, built.betegAz,
               layout::officeReadings(), {"BetegAzon"});

    // 02:30 on the night the clocks skip 02:00-03:00 arrives as it was measured.
    const Cursor measurements = db().measurements(got.vizsAz);
    // Six measurements from the default shape; row 3 is the one taken in the skipped hour.
    ASSERT_EQ(measurements.count(), 6);
    // wallClock builds the local time as written, so the comparison is with the time as the
    // monitor recorded it.
    EXPECT_EQ(measurements.rows()[3].dayCount(u"MeresIdo"),
              toDayCount(wallClock(QDate(2025, 3, 30), QTime(2, 30))));

    // Medication arrives in the sender's order with name, dose and daily count intact.
    const Cursor medication = db().medication(got.betegAz);
    ASSERT_EQ(medication.count(), 2);
    EXPECT_EQ(medication.rows()[0].text(u"Gyogysznev"), s("Amlodipin"));
    EXPECT_EQ(medication.rows()[0].text(u"Dozis"), s("10 mg"));
    EXPECT_EQ(medication.rows()[0].integer(u"Hanyszor"), 2);
    EXPECT_EQ(medication.rows()[1].text(u"Gyogysznev"), s("Bisoprolol"));

    // The imported physician and patient are current, announced once as a new patient (a new
    // physician would have cleared the patient).
    EXPECT_EQ(db().selection().vizsOrvAz, got.vizsOrvAz);
    EXPECT_EQ(db().selection().betegAz, got.betegAz);
    EXPECT_EQ(physicianEvents, 0);
    EXPECT_EQ(patientEvents, 1);
    // The sender's identity from senderSettings_ is stored in the receiver's configuration.
    EXPECT_EQ(lastData("ClientUserName"), s("Kiss Éva"));
    EXPECT_EQ(lastData("ClientUserId"), s("U-17"));
    EXPECT_EQ(lastData("ClientUserEmail"), s("kiss.eva@example.hu"));
    // The file is read after the import and still has the full record size.
    EXPECT_EQ(readFile(path).size(), 62272) << "a plain import leaves the file alone";
}

TEST_P(ExchangeTest, ImportingTwiceUpdatesWhatTheFirstImportMadeAndAddsNothing) {
    const QString path = sent({.officeReadings = 60});
    const ImportedExamination first = imported(path);
    // Row counts of the exchange tables after the first import; equal counts after the second show
    // that every row matched an existing one.
    const std::vector<int> counts = exchangeTableCounts(db());
    // Changed locally in between: the second import puts the sender's values back.
    Row measurement = db().measurements(first.vizsAz).rows().front();
    // 199 differs from the sender's value, so the restore below is visible.
    measurement.setInteger(u"Systole", 199);
    db().post(measurement);
    Row patient = *db().locateKey(u"Beteg", first.betegAz);
    patient.setText(u"KeresztNev", s("Béla"));
    db().post(patient);

    const ImportedExamination second = imported(path);
    EXPECT_EQ(exchangeTableCounts(db()), counts);
    EXPECT_EQ(second.vizsOrvAz, first.vizsOrvAz);
    EXPECT_EQ(second.betegAz, first.betegAz);
    EXPECT_EQ(second.vizsAz, first.vizsAz);
    // 120 is the sender's systole for the first measurement, put back over the local 199.
    EXPECT_EQ(db().measurements(first.vizsAz).rows().front().integer(u"Systole"), 120);
    EXPECT_EQ(db().locateKey(u"Beteg", first.betegAz)->text(u"KeresztNev"), s("Árpád"));
}

TEST_P(ExchangeTest, ThePatientsExaminationCountReachesTheImportedNumberAndNeverGoesBack) {
    // The sender's examination is number 3: an examination programmed here next is number 4,
    // not a second number 1, 2 or 3 of the same patient.
    const QString path = sent();
    const ImportedExamination got = imported(path);
    ASSERT_EQ(got.vizsNev, 3);
    // periodTimesOf reads the patient's MerTerv row; its lastNumber follows the imported number 3.
    EXPECT_EQ(periodTimesOf(db(), got.betegAz).lastNumber, 3);

    // A patient who has had more examinations here keeps the higher count.
    Row times = *db().locateKey(u"MerTerv", got.betegAz);
    // Raises the count above the file's 3; the import keeps the larger of the two, so 7 remains.
    times.setInteger(u"VizsSzam", 7);
    db().post(times);
    imported(path);
    EXPECT_EQ(periodTimesOf(db(), got.betegAz).lastNumber, 7);
}

TEST_P(ExchangeTest, OfAPatientsSixtyOfficeReadingsTheLastFiftyTravel) {
    // Sixty readings, one per day from the base date; keeping the last fifty drops days 0 to 9, so
    // the first kept reading is day 10 and the last is day 59.
    const ImportedExamination got = imported(sent({.officeReadings = 60}));
    const Cursor readings = db().officeReadings(got.betegAz);
    ASSERT_EQ(readings.count(), 50);
    EXPECT_EQ(readings.rows().front().dayCount(u"MeresDatuma"),
              toDayCount(QDate(2025, 1, 1).addDays(10)));
    EXPECT_EQ(readings.rows().back().dayCount(u"MeresDatuma"),
              toDayCount(QDate(2025, 1, 1).addDays(59)));
}

TEST_P(ExchangeTest, LongFamilyNamesArriveCutToTheirFields) {
    const QString forty = s("Hajdúszoboszlói-Nagy-Kovácsné-Szentgyörg");
    // Guards the premise: exactly 40 characters, longer than both fields.
    ASSERT_EQ(forty.size(), 40);
    const ImportedExamination got =
        imported(sent({.physicianFamily = forty, .patientFamily = forty}));
    // The physician's family field holds 18 characters and the patient's 32, so the 40 are cut to
    // those lengths.
    EXPECT_EQ(db().locateKey(u"VizsOrv", got.vizsOrvAz)->text(u"VezetekNev"), forty.left(18));
    EXPECT_EQ(db().locateKey(u"Beteg", got.betegAz)->text(u"VezetekNev"), forty.left(32));
}

TEST_P(ExchangeTest, WithoutLaboratoryAndDayPeriodsZeroRowsArrive) {
    const ImportedExamination got = imported(sent({.dayPeriods = 0, .laboratory = false}));
    const Cursor laboratory = db().select(u"Labor", {{s("BetegAz"), got.betegAz}});
    // Absent data still arrive as one row: the laboratory date is day count 0, which fromDayCount
    // maps back to the zero day, and every value is 0.
    ASSERT_EQ(laboratory.count(), 1);
    EXPECT_EQ(fromDayCount(laboratory.rows().front().dayCount(u"Labor_datum")).date(),
              QDate(1899, 12, 30));
    EXPECT_EQ(laboratory.rows().front().real(u"Koleszterin"), 0.0);
    const Cursor periods = db().dayPeriods(got.vizsAz);
    // Likewise one day-period row with zero time and event, not an empty table.
    ASSERT_EQ(periods.count(), 1);
    EXPECT_EQ(periods.rows().front().dayCount(u"MeresIdo"), 0.0);
    EXPECT_EQ(periods.rows().front().integer(u"Esemeny"), 0);
}

TEST_P(ExchangeTest, APhysicianIsFoundByFamilyNameAndStampRegardlessOfCaseAndByTheirBeginning) {
    struct Case {
        const char* localFamily;
        const char* localStamp;
        const char* fileFamily;
        const char* fileStamp;
        bool merged;
    };
    // A local physician matches when family names agree ignoring case, or when the file's family
    // name and stamp begin the local ones, as "barack" and "222" do; the reverse does not hold, so
    // a shorter local name does not take a longer file name, and stamps 444 and 445 differ
    // outright.
    const Case cases[] = {
        {"ALMÁSI", "111", "Almási", "111", true},
        {"Barackfa Béla", "22222", "barack", "222", true},
        {"Cser", "333", "Cseresznye", "333", false},
        {"Dió", "444", "Dió", "445", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileFamily);
        // Each case adds its own local physician; its key is what a merge must yield.
        const int local = post("VizsOrv", {{s("VezetekNev"), s(c.localFamily)},
                                           {s("KeresztNev"), s("Anna")},
                                           {s("Pecsetszam"), s(c.localStamp)}})
                              .key();
        const int physicians = db().count(u"VizsOrv");
        // Each case sends a fresh examination under its own file name, with the patient named like
        // the physician.
        const ImportedExamination got = imported(sent({.physicianFamily = s(c.fileFamily),
                                                       .physicianStamp = s(c.fileStamp),
                                                       .patientFamily = s(c.fileFamily)},
                                                      s(c.fileFamily) + s(".vsf")));
        EXPECT_EQ(got.vizsOrvAz == local, c.merged);
        // A merge adds no physician row; a miss adds exactly one.
        EXPECT_EQ(db().count(u"VizsOrv"), physicians + (c.merged ? 0 : 1));
    }
}

TEST_P(ExchangeTest, StoredTextsThatTheFileOnlyCutsAreKept) {
    const QString family = s("Hajdúszoboszlói-Nagy");
    // 300 characters, more than the 240 the record keeps.
    const QString diagnosis = QString(300, QLatin1Char('x'));
    const ImportedExamination first = imported(sent({.physicianFamily = family}));
    Row patient = *db().locateKey(u"Beteg", first.betegAz);
    patient.setText(u"Diagnozis", diagnosis);
    patient.setText(u"Email", s("szoke@pelda.hu"));
    db().post(patient);
    Row physician = *db().locateKey(u"VizsOrv", first.vizsOrvAz);
    // 20 characters, more than the 18 the physician record holds, so the file carries only the
    // first 18.
    physician.setText(u"VezetekNev", family);
    physician.setText(u"Megjegyzes", s("Kardiológus 😀"));
    db().post(physician);

    // The same examination sent again, with a diagnosis of 300 characters that the record cuts
    // to 240.
    Row sentPatient = *sender().locate(u"Beteg", {});
    sentPatient.setText(u"Diagnozis", diagnosis);
    sender().post(sentPatient);
    Row sentPhysician = *sender().locate(u"VizsOrv", {});
    sentPhysician.setText(u"Megjegyzes", s("Kardiológus 😀"));
    sender().post(sentPhysician);
    const int vizsAz = sender().select(u"Vizsgalat").rows().front().key();
    const ImportedExamination second = imported(exportFrom(sender(), vizsAz, s("again.vsf")));
    ASSERT_EQ(second.betegAz, first.betegAz);
    // The file's 240 characters begin the stored 300, so the stored text stays.
    EXPECT_EQ(db().locateKey(u"Beteg", first.betegAz)->text(u"Diagnozis"), diagnosis);
    // Likewise the file's 18 characters begin the stored family name.
    EXPECT_EQ(db().locateKey(u"VizsOrv", first.vizsOrvAz)->text(u"VezetekNev"), family);
    EXPECT_EQ(db().locateKey(u"VizsOrv", first.vizsOrvAz)->text(u"Megjegyzes"), s("Kardiológus 😀"))
        << "the code page has no emoji: the file's '?' says nothing new";
    // A text the sender really changed replaces the local one.
    EXPECT_EQ(db().locateKey(u"Beteg", first.betegAz)->text(u"Email"), s("szoke@example.org"));
}

TEST_P(ExchangeTest, ADrugIsKnownByTheSendersKeyAndItsName) {
    // The receiver's catalogue: Amlodipin under the sender's key, Bisoprolol under another.
    const int amlodipin = post("gyogyszer", {{s("Gyogysznev"), s("AMLODIPIN")}}).key();
    post("gyogyszer", {{s("Gyogysznev"), s("Aspirin")}});
    post("gyogyszer", {{s("Gyogysznev"), s("Bisoprolol")}});
    const BuiltExamination built =
        buildExamination(sender(), {.drugs = {s("Amlodipin"), s("Bisoprolol")}});
    const Cursor sentDrugs = sender().medication(built.betegAz);
    // Premise: the sender's Amlodipin has the receiver's key, its Bisoprolol does not.
    ASSERT_EQ(sentDrugs.rows()[0].integer(u"GyogyszAzon"), amlodipin);
    ASSERT_NE(sentDrugs.rows()[1].integer(u"GyogyszAzon"),
              db().locate(u"gyogyszer", {{s("Gyogysznev"), s("Bisoprolol")}})->key());

    const ImportedExamination got = imported(exportFrom(sender(), built.vizsAz, s("drugs.vsf")));
    // Three before the import plus one: Amlodipin matches by key and by name ignoring case,
    // Bisoprolol matches by name only and is added.
    EXPECT_EQ(db().count(u"gyogyszer"), 4);
    EXPECT_EQ(db().count(u"gyogyszer", {{s("Gyogysznev"), s("Bisoprolol")}}), 2)
        << "known under another key, so added again";
    const Cursor medication = db().medication(got.betegAz);
    ASSERT_EQ(medication.count(), 2);
    // The imported medication refers to the receiver's existing Amlodipin row.
    EXPECT_EQ(medication.rows()[0].integer(u"GyogyszAzon"), amlodipin);
}

TEST_P(ExchangeTest, EncipheredFilesAreDecipheredInMemoryOnly) {
    const BuiltExamination built = buildExamination(sender());
    // The suffix with a capital C is still read as enciphered, so the suffix is compared without
    // regard to case.
    const QString enciphered =
        exportFrom(sender(), built.vizsAz, s("exam.vsC"), ExportForm::Enciphered);
    // The bytes before the import, to show the import left the file as it was.
    const QByteArray before = readFile(enciphered);
    EXPECT_EQ(imported(enciphered).vizsNev, built.vizsNev);
    EXPECT_EQ(readFile(enciphered), before) << "the user's file is never deciphered in place";

    // A plain record under an enciphered name, and an enciphered one under a plain name: both
    // read as noise and are refused.
    const QString plainAsVsc = file(s("plain.vsc"));
    QFile::copy(exportFrom(sender(), built.vizsAz, s("plain.vsf")), plainAsVsc);
    // The form follows the suffix alone, so reading the wrong form is what refuses these copies.
    EXPECT_FALSE(import(plainAsVsc));
    const QString encipheredAsVsf = file(s("enciphered.vsf"));
    QFile::copy(enciphered, encipheredAsVsf);
    EXPECT_FALSE(import(encipheredAsVsf));
}

TEST_P(ExchangeTest, ABadFileChangesNothingAndSaysWhy) {
    // Gives the receiver rows of its own, so the unchanged counts are checked against real data.
    buildExamination(db());
    const QString good = sent();
    const QByteArray plain = readFile(good);
    QByteArray otherPassword = plain;
    // The plain record enciphered with another password; under a .vsc name its message must say so
    // rather than report noise.
    encipherBytes(s("masik jelszo"), span(otherPassword));
    // Returns a copy of the record with one byte overwritten at the given offset.
    const auto damaged = [&plain](int at, char byte) {
        QByteArray bytes = plain;
        bytes[at] = byte;
        return bytes;
    };
    QByteArray notANumber = plain;
    // Puts a NaN at offset 1440, which the message names as the patient's birth date.
    record_bytes::putDouble(span(notANumber), 1440, std::nan(""));
    // A folder with an importable name, for the case of a path that is not a regular file.
    QDir(file(QString())).mkdir(s("folder.vsc"));

    struct Case {
        const char* name;
        std::optional<QByteArray> contents; // none: no such file (or a folder)
        const char* says;
    };
    // Cases without contents are never written: missing.vsf does not exist and folder.vsc is the
    // folder made above; the size messages quote what was found, 62000 or 62273 or 0 against
    // 62272.
    const Case cases[] = {
        {"short.vsf", plain.left(62000), "62000 bytes instead of 62272"},
        {"long.vsf", plain + '\0', "62273 bytes"},
        {"empty.vsf", QByteArray(), "0 bytes"},
        {"missing.vsf", std::nullopt, "cannot be opened"},
        {"folder.vsc", std::nullopt, "not a regular file"},
        {"name.vsf", damaged(131, char(200)), "Beteg.VezetekNev @131"},
        {"date.vsf", notANumber, "Beteg.Szuldat @1440"},
        {"password.vsc", otherPassword, "enciphered with another password"},
    };
    // One snapshot before every case; each case is compared with the same state, so a case that
    // changed something also fails the cases after it.
    const CurrentSelection selection = db().selection();
    const std::vector<int> counts = exchangeTableCounts(db());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(s(c.name));
        if (c.contents)
            writeFile(path, *c.contents);
        // The full path a user takes, not the bare import.
        const auto result = ImportAndShow(db(), settings(), path);
        ASSERT_FALSE(result);
        EXPECT_TRUE(result.error().contains(s(c.says))) << result.error().toStdString();
        // Each reason must fit on a single line.
        EXPECT_FALSE(result.error().contains(QLatin1Char('\n')));
        EXPECT_EQ(exchangeTableCounts(db()), counts);
        EXPECT_EQ(db().selection(), selection);
        // No sender identity is recorded for a refused file.
        EXPECT_EQ(lastData("ClientUserName"), QString());
        if (c.contents) {
            EXPECT_EQ(readFile(path), *c.contents) << "the user's file stays as it was";
        }
    }
}

TEST_P(ExchangeTest, ADatabaseFailureHalfWayUndoesTheWholeImport) {
    buildExamination(db());
    // 40 measurements, so the refused one comes long after the other blocks are written.
    const BuiltExamination built = buildExamination(sender(), {.measurements = 40});
    Row last = sender().measurements(built.vizsAz).rows().back();
    // 299 marks the last measurement for the trigger below.
    last.setInteger(u"Systole", 299);
    sender().post(last);
    const QString path = exportFrom(sender(), built.vizsAz, s("exam.vsc"), ExportForm::Enciphered);
    const QByteArray before = readFile(path);
    // The database refuses the 40th measurement, long after the physician, the patient and the
    // examination went in.
    if (GetParam() == Backend::Sqlite) {
        db().execute(s("CREATE TRIGGER refuse_299 BEFORE INSERT ON MerErtek WHEN NEW.Systole = "
                       "299 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    } else {
        db().execute(s("CREATE FUNCTION refuse_299() RETURNS trigger AS $$ BEGIN IF NEW.systole "
                       "= 299 THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ "
                       "LANGUAGE plpgsql"));
        db().execute(s("CREATE TRIGGER refuse_299 BEFORE INSERT ON MerErtek FOR EACH ROW "
                       "EXECUTE FUNCTION refuse_299()"));
    }
    // Taken once the trigger exists, before the import starts.
    const CurrentSelection selection = db().selection();
    const std::vector<int> counts = exchangeTableCounts(db());
    int patientEvents = 0;
    QObject::connect(&db().events(), &SelectionEvents::patientChanged,
                     [&patientEvents] { ++patientEvents; });

    const auto result = ImportAndShow(db(), settings(), path);
    ASSERT_FALSE(result);
    // The message says the whole import was undone.
    EXPECT_TRUE(result.error().contains(s("Nothing was imported"))) << result.error().toStdString();
    EXPECT_EQ(exchangeTableCounts(db()), counts);
    EXPECT_EQ(db().selection(), selection);
    // No patient was announced, although the patient went in before the failure.
    EXPECT_EQ(patientEvents, 0);
    EXPECT_EQ(lastData("ClientUserName"), QString());
    EXPECT_EQ(readFile(path), before) << "kept, still enciphered";
}

TEST_P(ExchangeTest, RandomDamageEitherImportsWholeOrChangesNothing) {
    buildExamination(db());
    const QByteArray plain = readFile(sent());
    // Fixed seed 17, so every run damages the same bytes.
    QRandomGenerator random(17);
    for (int i = 0; i < 25; ++i) {
        QByteArray bytes = plain;
        // One to eight random positions per copy, each set to a random byte value.
        for (int c = 1 + random.bounded(8); c > 0; --c)
            bytes[random.bounded(bytes.size())] = char(random.bounded(256));
        const QString path = file(QStringLiteral("damaged%1.vsf").arg(i));
        writeFile(path, bytes);
        const std::vector<int> counts = exchangeTableCounts(db());
        const auto result = import(path);
        // A refused file must leave every count as it was.
        if (!result) {
            EXPECT_EQ(exchangeTableCounts(db()), counts) << i;
            continue;
        }
        // What was imported is whole: its examination has its protocol, day periods and
        // measurements (a damaged slot may add one).
        EXPECT_TRUE(db().locateKey(u"VizsDay", result->vizsAz)) << i;
        EXPECT_FALSE(db().dayPeriods(result->vizsAz).isEmpty()) << i;
        // At least the six measurements of the default shape.
        EXPECT_GE(db().measurements(result->vizsAz).count(), 6) << i;
    }
}

TEST_P(ExchangeTest, ImportAndShowReportsProgressAndDeletesTheFileOnlyAfterItsImport) {
    const BuiltExamination built = buildExamination(sender());
    const QString path = exportFrom(sender(), built.vizsAz, s("exam.vsc"), ExportForm::Enciphered);
    std::vector<std::pair<int, int>> steps;
    // The callback receives the step and the total for each stage.
    const auto done = ImportAndShow(db(), settings(), path,
                                    [&steps](int step, int of) { steps.emplace_back(step, of); });
    ASSERT_TRUE(done) << done.error().toStdString();
    EXPECT_EQ(done->examination.vizsNev, built.vizsNev);
    // notDeleted stays empty when the file was removed.
    EXPECT_TRUE(done->notDeleted.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
    // Eleven steps, reported in order as 1 of 11 up to 11 of 11.
    ASSERT_EQ(steps.size(), 11u);
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps[i], std::make_pair(int(i) + 1, 11));
}

// --- Export -------------------------------------------------------------------------------------

TEST_P(ExchangeTest, AnEncipheredExportIsThePlainRecordEnciphered) {
    // Both exports come from the receiver's own database with the same sender settings.
    const BuiltExamination built = buildExamination(db());
    const QString plain = exportFrom(db(), built.vizsAz, s("a.vsf"));
    const QString enciphered = exportFrom(db(), built.vizsAz, s("a.vsc"), ExportForm::Enciphered);
    QByteArray expected = readFile(plain);
    // encipherBytes works in place and gives the same bytes for the same password and input, which
    // the equality relies on.
    encipherBytes(kPassword, span(expected));
    EXPECT_EQ(readFile(enciphered), expected);
    EXPECT_TRUE(privateToOwner(enciphered));
}

TEST_P(ExchangeTest, TheRecordHoldsTheNewestLaboratoryAndTheFirstSixDayPeriodsRepeated) {
    // Exports one examination of db() and decodes it with CP1250, the page senderSettings_ names;
    // both results are dereferenced without a check.
    const auto decoded = [this](const BuiltExamination& built, const char* name) {
        const QByteArray bytes = readFile(exportFrom(db(), built.vizsAz, s(name)));
        return *decodeExchangeRecord(bytes, *ExchangeCodePage::open(s("CP1250")));
    };
    const BuiltExamination two = buildExamination(db(), {.dayPeriods = 2});
    const ExchangeContent content = decoded(two, "two.vsf");
    EXPECT_EQ(valueOf(content.laboratory, u"Koleszterin").toDouble(), 6.0);
    // With two day periods, slots 2 to 5 repeat slot 1, the last real period.
    for (int slot = 2; slot < 6; ++slot)
        EXPECT_EQ(content.dayPeriods[size_t(slot)], content.dayPeriods[1]) << slot;
    EXPECT_EQ(valueOf(content.dayPeriods[0], u"Esemeny").toInt(), 5);
    EXPECT_EQ(valueOf(content.dayPeriods[1], u"Esemeny").toInt(), 4);
    // The repeated slots still carry the examination's key.
    EXPECT_EQ(valueOf(content.dayPeriods[5], u"VizsAz").toInt(), two.vizsAz);

    const BuiltExamination eight =
        buildExamination(db(), {.patientFamily = s("Kelemen"), .dayPeriods = 8});
    const ExchangeContent many = decoded(eight, "eight.vsf");
    const Cursor periods = db().dayPeriods(eight.vizsAz);
    // With eight periods, slot 5 holds the sixth stored period: only the first six travel.
    EXPECT_EQ(valueOf(many.dayPeriods[5], u"MeresIdo").toDouble(),
              periods.rows()[5].dayCount(u"MeresIdo"));
    // The sender block carries the identity name from senderSettings_.
    EXPECT_EQ(valueOf(many.sender, u"Name").toString(), s("Kiss Éva"));
}

TEST_P(ExchangeTest, MoreMeasurementsThanTheRecordHoldsAreRefusedAndLeaveNoFile) {
    // 696 measurements, the most the record holds: the last slot, index 695, carries measurement
    // number 696.
    const BuiltExamination full = buildExamination(db(), {.measurements = 696});
    const QString fits = exportFrom(db(), full.vizsAz, s("fits.vsf"));
    const auto content = decodeExchangeRecord(readFile(fits), *ExchangeCodePage::open(s("CP1250")));
    ASSERT_TRUE(content);
    EXPECT_EQ(valueOf(content->measurements[695], u"MeresSzam").toInt(), 696);

    const BuiltExamination over =
        buildExamination(db(), {.patientFamily = s("Kelemen"), .measurements = 697});
    // An earlier file under the target name; a refused export must remove it.
    const QString path = file(s("over.vsc"));
    writeFile(path, QByteArray("an older export"));
    const Outcome written =
        WriteExchangeFile(db(), senderSettings_, path, over.vizsAz, ExportForm::Enciphered);
    ASSERT_FALSE(written);
    // The message names both the count asked for and the limit.
    EXPECT_TRUE(written.error().contains(s("697 measurements"))) << written.error().toStdString();
    EXPECT_TRUE(written.error().contains(s("696"))) << written.error().toStdString();
    EXPECT_FALSE(QFileInfo::exists(path)) << "nobody may send the old file for the new one";
}

TEST_P(ExchangeTest, AnExportOfAnIncompleteExaminationLeavesNoFile) {
    const BuiltExamination built = buildExamination(db());
    struct Case {
        int vizsAz;
        std::function<void()> breakIt;
        const char* says;
    };
    // The loop never restores what a case breaks, so the patient case runs with the physician
    // already removed; the first case uses a key 100 past the built one, where there is no
    // examination.
    const Case cases[] = {
        {built.vizsAz + 100, [] {}, "There is no examination"},
        {built.vizsAz,
         [&] {
             db().removeWhere(u"VizsOrv", {{s("VizsOrvAz"), built.vizsOrvAz}});
         },
         "physician of examination"},
        {built.vizsAz,
         [&] {
             db().removeWhere(u"Beteg", {{s("BetegAz"), built.betegAz}});
         },
         "patient of examination"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        c.breakIt();
        const QString path = file(s("incomplete.vsf"));
        // A stale file under the name, which each failed export must delete.
        writeFile(path, QByteArray("old"));
        const Outcome written =
            WriteExchangeFile(db(), senderSettings_, path, c.vizsAz, ExportForm::Plain);
        ASSERT_FALSE(written);
        EXPECT_TRUE(written.error().contains(s(c.says))) << written.error().toStdString();
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

// Runs every TEST_P of the fixture once for each backend parameter that GetParam returns.
DIURNA_ON_BOTH_BACKENDS(ExchangeTest);

} // namespace
} // namespace diurna::test
