// Saving an examination: the exchange file and the standard report beside it, named after the
// physician, the patient and the time, never over another file and never outside the folder.

#include "exchange/SaveExaminationFiles.h"

#include "ExaminationFixture.h"
#include "PdfProbe.h"
#include "TestHome.h"
#include "TestSession.h"
#include "exchange/ExaminationFileNames.h"
#include "exchange/ExchangeExport.h"
#include "exchange/FileCipher.h"
#include "exchange/StandardReport.h"
#include "frame/WallClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace diurna::test {
namespace {

// Converts a UTF-8 literal, so the accented names here compare equal to the QStrings the code
// under test returns.
QString s(const char* text) {
    return QString::fromUtf8(text);
}

// Returns an empty array when the file cannot be opened, so a missing file fails a later
// comparison instead of stopping the test here.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A clock that reads the given times one after the other, then stays on the last.
Clock readings(std::vector<QDateTime> times) {
    // The step counter lives in a shared_ptr, so every copy of the returned callable advances the
    // same count. readings({t1, t2}) gives t1, then t2, then t2 on every later call.
    auto next = std::make_shared<size_t>(0);
    return [times, next] {
        const size_t at = std::min(*next, times.size() - 1);
        ++*next;
        return times[at];
    };
}

// Each test gets a fresh home folder and database, one examination built in it, a sender identity,
// exchange settings and an empty temporary folder to save into.
class SaveExamination : public testing::Test {
  protected:
    void SetUp() override {
        auto opened = TDMVesp::open(home.home(), ProgramSettings{});
        // An ASSERT in SetUp ends the test before its body runs, so no test dereferences a
        // database that failed to open.
        ASSERT_TRUE(opened) << opened.error().toStdString();
        db = std::move(*opened);
        built = buildExamination(*db);
        settings.identity = {s("Dr. Kovács Ödön"),
                             s("17"),
                             s("kovacs@rendelo.example"),
                             s("kozpont@korhaz.example"),
                             QString(),
                             QString(),
                             QString()};
        // The first value is the key that the first test passes to decipherBytes to read the saved
        // exchange file back.
        settings.exchange = {s("quarvelik"), s("CP1250")};
    }
    QStringList folderContents() const {
        // Hidden and system files are listed too, so any stray file left behind by a save still
        // counts against the expected totals.
        return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    TestHome home;
    std::unique_ptr<Session> session = makeSession(home);
    std::unique_ptr<TDMVesp> db;
    BuiltExamination built;
    ProgramSettings settings;
    QTemporaryDir folder;
    // The two times are one second apart and straddle a minute boundary. A file name shows
    // 02-30-59 or 02-31-00, so it reveals which clock reading it came from.
    const QDateTime exchangeTime = wallClock(QDate(2025, 3, 30), QTime(2, 30, 59));
    const QDateTime reportTime = wallClock(QDate(2025, 3, 30), QTime(2, 31, 0));
};

// The clock is read twice: the first reading names the exchange file and the second names the
// report, which is why their stamps differ by one second.
TEST_F(SaveExamination, ExchangeFileAndReportCarryTheTimeEachWasNamedAt) {
    const ExaminationToSave exam{built.vizsAz, s("Kovács Ödön"), s("Szőke Árpád")};
    const auto saved = SaveExaminationFiles(*db, settings, folder.path(), exam,
                                            standardReportWriter(*session, *db),
                                            readings({exchangeTime, reportTime}), englishTexts());
    ASSERT_TRUE(saved) << saved.error().toStdString();
    EXPECT_EQ(saved->exchangeFile,
              folder.filePath(s("(Kovács Ödön)(Szőke Árpád)(2025-03-30 02-30-59).vsc")));
    EXPECT_EQ(saved->reportFile,
              folder.filePath(s("(Kovács Ödön)(Szőke Árpád)(2025-03-30 02-31-00).pdf")));
    EXPECT_TRUE(saved->reportFailure.isEmpty());

    // The file is the enciphered exchange record of the examination, readable by its owner only.
    QByteArray record = readFile(saved->exchangeFile);
    ASSERT_EQ(record.size(), 62272);
    // Deciphers the record in place with the key from the settings. It is then compared byte for
    // byte with a plain export of the same examination, so the saved file is exactly that export
    // enciphered.
    decipherBytes(s("quarvelik"),
                  {reinterpret_cast<uint8_t*>(record.data()), size_t(record.size())});
    const QString plain = folder.filePath(s("plain.vsf"));
    ASSERT_TRUE(WriteExchangeFile(*db, settings, plain, built.vizsAz, ExportForm::Plain));
    EXPECT_EQ(record, readFile(plain));
    // Readable by its owner only: another user of the computer sees nothing of the patient.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther;
    // Each of the four group and other read/write bits must be clear on both saved files.
    EXPECT_FALSE(QFileInfo(saved->exchangeFile).permissions() & others);
    EXPECT_FALSE(QFileInfo(saved->reportFile).permissions() & others);

    // The standard report with every part (no settings stored), its first page the patient's.
    EXPECT_GT(PdfProbe::pageCount(saved->reportFile), 20);
    // simplified() collapses line breaks and runs of spaces in the extracted page text, so a name
    // split across lines in the PDF still matches.
    const QString text = PdfProbe::text(saved->reportFile, 1).simplified();
    EXPECT_TRUE(text.contains(s("Patient report"))) << text.toStdString();
    EXPECT_TRUE(text.contains(s("Szőke Árpád"))) << text.toStdString();
    EXPECT_TRUE(text.contains(s("Kovács Ödön"))) << text.toStdString();
}

TEST_F(SaveExamination, ASecondSaveInTheSameSecondKeepsTheFirstFiles) {
    const ExaminationToSave exam{built.vizsAz, s("Kovács Ödön"), s("Szőke Árpád")};
    const auto writer = standardReportWriter(*session, *db);
    std::vector<SavedExaminationFiles> saves;
    // All three saves read the same single time, so their names collide. The save must pick a free
    // name each time instead of overwriting.
    for (int i = 0; i < 3; ++i) {
        const auto saved = SaveExaminationFiles(*db, settings, folder.path(), exam, writer,
                                                readings({exchangeTime}), englishTexts());
        ASSERT_TRUE(saved) << saved.error().toStdString();
        saves.push_back(*saved);
    }
    const QString stem = s("(Kovács Ödön)(Szőke Árpád)(2025-03-30 02-30-59)");
    EXPECT_EQ(QFileInfo(saves[0].exchangeFile).fileName(), stem + s(".vsc"));
    // The first file keeps the bare stem; later ones get " (2)", " (3)" and so on, and there is
    // never a " (1)". The report takes the same suffix as its exchange file.
    EXPECT_EQ(QFileInfo(saves[1].exchangeFile).fileName(), stem + s(" (2).vsc"));
    EXPECT_EQ(QFileInfo(saves[2].exchangeFile).fileName(), stem + s(" (3).vsc"));
    EXPECT_EQ(QFileInfo(saves[2].reportFile).fileName(), stem + s(" (3).pdf"));
    // Three saves of two files each. Six entries means no save replaced or dropped a file.
    EXPECT_EQ(folderContents().size(), 6);
    for (const auto& saved : saves)
        EXPECT_EQ(QFileInfo(saved.exchangeFile).size(), 62272);
}

TEST_F(SaveExamination, NamesFromTheViewerNeverLeadOutOfTheFolder) {
    const struct {
        const char* physician;
        const char* patient;
        const char* stem;
    } cases[] = {
        {"Kovács", "../../etc/x", "(Kovács)(....etcx)"},
        {"..\\..\\win", "/abs/olute", "(....win)(absolute)"},
        {"Line\nbreak\t", "Bell\x07", "(Linebreak)(Bell)"},
    };
    for (const auto& c : cases) {
        // Each case uses its own folder, so the count of two files at the end is per case rather
        // than cumulative.
        QTemporaryDir chosen;
        const auto saved = SaveExaminationFiles(
            *db, settings, chosen.path(), {built.vizsAz, s(c.physician), s(c.patient)},
            standardReportWriter(*session, *db), readings({exchangeTime}), englishTexts());
        ASSERT_TRUE(saved) << saved.error().toStdString();
        EXPECT_EQ(QFileInfo(saved->exchangeFile).absolutePath(), chosen.path()) << c.patient;
        EXPECT_EQ(QFileInfo(saved->exchangeFile).fileName(),
                  s(c.stem) + s("(2025-03-30 02-30-59).vsc"));
        EXPECT_EQ(QDir(chosen.path()).entryList(QDir::Files).size(), 2);
    }
    // A long name is cut, so that the file name stays within what the file system takes.
    const QString part = fileNamePart(QString(300, QChar(0x0150)));
    EXPECT_LE(examinationFileStem(part, part, exchangeTime).toUtf8().size() + 10, 255);
}

TEST_F(SaveExamination, AFailedReportLeavesTheExchangeFileAndSaysWhy) {
    // This writer creates or appends to the PDF at the requested path and then fails. The folder
    // check below shows that the save removes that partial report.
    const StandardReportWriter failing = [](const StandardReportRequest& request) -> Outcome {
        QFile(request.pdfPath).open(QIODevice::WriteOnly | QIODevice::Append);
        return Failure{s("the printer driver is missing")};
    };
    const auto saved =
        SaveExaminationFiles(*db, settings, folder.path(), {built.vizsAz, s("K"), s("P")}, failing,
                             readings({exchangeTime}), englishTexts());
    // A report failure does not fail the save: the result still succeeds, with an empty report
    // path and the writer's message passed through unchanged.
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->reportFile.isEmpty());
    EXPECT_EQ(saved->reportFailure, s("the printer driver is missing"));
    EXPECT_EQ(folderContents(), QStringList{QFileInfo(saved->exchangeFile).fileName()});
}

TEST_F(SaveExamination, AFailedExportLeavesNothing) {
    // No examination has this id, so the export fails. The error must name the id, and the empty
    // folder shows that nothing is written before the export succeeds.
    const auto saved = SaveExaminationFiles(
        *db, settings, folder.path(), {built.vizsAz + 100, s("K"), s("P")},
        standardReportWriter(*session, *db), readings({exchangeTime}), englishTexts());
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().contains(QString::number(built.vizsAz + 100)));
    EXPECT_TRUE(folderContents().isEmpty());
    // A folder that does not exist also fails the save. Here the report writer is passed empty.
    const auto nowhere = SaveExaminationFiles(*db, settings, folder.filePath(s("gone")),
                                              {built.vizsAz, s("K"), s("P")}, {},
                                              readings({exchangeTime}), englishTexts());
    EXPECT_FALSE(nowhere);
}

TEST_F(SaveExamination, SendingNeedsSenderRecipientAndAnExistingFolder) {
    ProgramSettings::Identity identity = settings.identity;
    identity.vsfDir = folder.path() + s("/");
    // The result lists the missing setting names in a fixed order: Name, Email, EmailTo, VSFDir.
    // The copy recipient and the id are never required, and VSFDir must name a folder that exists;
    // "/" counts as one.
    EXPECT_TRUE(identityMissingForSending(identity).isEmpty());
    identity.emailCC.clear(); // the copy recipient is not needed
    identity.id.clear();
    EXPECT_TRUE(identityMissingForSending(identity).isEmpty());
    identity.emailTo.clear();
    identity.vsfDir = folder.filePath(s("gone/"));
    EXPECT_EQ(identityMissingForSending(identity), (QStringList{s("EmailTo"), s("VSFDir")}));
    identity.vsfDir = s("/");
    identity.name.clear();
    identity.email.clear();
    EXPECT_EQ(identityMissingForSending(identity),
              (QStringList{s("Name"), s("Email"), s("EmailTo"), s("VSFDir")}));
}

TEST_F(SaveExamination, TheViewersTextsAreFamilyAndGivenName) {
    // The names come from the examination in the database as family and given name, with no "Dr."
    // prefix. An id with no examination gives no result.
    const auto exam = examinationToSave(*db, built.vizsAz);
    ASSERT_TRUE(exam);
    EXPECT_EQ(exam->physicianText, s("Kovács Ödön"));
    EXPECT_EQ(exam->patientText, s("Szőke Árpád"));
    EXPECT_FALSE(examinationToSave(*db, built.vizsAz + 1));
}

} // namespace
} // namespace diurna::test
