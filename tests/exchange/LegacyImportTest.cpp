// The import of older data on a real database (SQLite, and PostgreSQL when the test server
// runs), from sources the tests make themselves: a database file of this program and a folder
// of Paradox tables written with pxlib. What is copied under which keys, progress, cancel,
// damaged rows and sources that cannot be used.

#include "DatabaseTest.h"
#include "ExaminationFixture.h"
#include "LegacyFixture.h"
#include "database/DayCount.h"
#include "exchange/legacy/LegacyCopy.h"
#include "exchange/legacy/LegacyDatabaseFile.h"
#include "exchange/legacy/LegacySource.h"
#include "exchange/legacy/ParadoxFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <limits>

namespace diurna::test {
namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

enum class SourceKind { Sqlite, Paradox };

class LegacyImportTest : public DatabaseTest {
  protected:
    std::unique_ptr<LegacySource> open(LegacySourceBuilder& builder, SourceKind kind) {
        if (kind == SourceKind::Sqlite) {
            auto source = openLegacyDatabaseFile(builder.sqliteFile(), LegacyFileKind::Any,
                                                 db().location().sqliteFile);
            EXPECT_TRUE(source) << source.error().toStdString();
            return source ? std::move(*source) : nullptr;
        }
        const QString folder = files_.filePath(QStringLiteral("old-%1").arg(++folders_));
        builder.writeParadox(folder);
        ParadoxOpening opening = openParadoxFolder(folder);
        EXPECT_TRUE(opening.source) << opening.problem.toStdString();
        return std::move(opening.source);
    }

    Row only(const char* table, const ColumnValues& match) {
        const Cursor rows = db().select(QString::fromLatin1(table), match);
        EXPECT_EQ(rows.count(), 1) << table;
        return rows.isEmpty() ? Row() : rows.rows().front();
    }

    QTemporaryDir files_;
    int folders_ = 0;
};

TEST_P(LegacyImportTest, CopiesEveryPhysicianWithEverythingUnderNewKeys) {
    for (const SourceKind kind : {SourceKind::Sqlite, SourceKind::Paradox}) {
        SCOPED_TRACE(kind == SourceKind::Sqlite ? "database file" : "Paradox tables");
        // A physician already here pushes the new keys away from the old ones.
        const int local =
            post("VizsOrv", {{s("VezetekNev"), s("Helyi")}, {s("KeresztNev"), s("Orvos")}}).key();
        post("Beteg", {{s("VizsOrvAz"), local}, {s("VezetekNev"), s("Helyi")}});
        LegacySourceBuilder builder;
        const RichPhysician old = builder.addRichPhysician();
        builder.addPlainPhysician(s("Kiss"), 1);
        // Only a file table can hold a second plan row of a patient: the first one counts.
        builder.addParadoxOnlyRow(s("MerTerv"),
                                  {{s("BetegAz"), old.firstPatient}, {s("VizsSzam"), 99}});
        auto source = open(builder, kind);
        ASSERT_TRUE(source);
        const std::vector<int> before = exchangeTableCounts(db());

        const LegacyCopyResult result = copyLegacySource(db(), *source);

        EXPECT_TRUE(result.failure.isEmpty()) << result.failure.toStdString();
        EXPECT_TRUE(result.notCopied.isEmpty()) << result.notCopied.join('\n').toStdString();
        EXPECT_FALSE(result.cancelled);
        EXPECT_EQ(result.copied.physicians, 2);
        EXPECT_EQ(result.copied.patients, 3);
        EXPECT_EQ(result.copied.examinations, 2);

        const Row physician = only("VizsOrv", {{s("VezetekNev"), s("Szőke")}});
        const int orvAz = physician.key();
        EXPECT_NE(orvAz, old.vizsOrvAz);
        EXPECT_EQ(physician.text(u"Intezet"), s("Szent Győző Kórház"));
        EXPECT_EQ(physician.text(u"Megjegyzes"), s("Hétfőn és csütörtökön rendel."));
        EXPECT_EQ(db().count(u"Period", {{s("OrvAz"), orvAz}}), 2);
        const Row settings = only("OrvBeallit", {{s("OrvAz"), orvAz}});
        EXPECT_EQ(settings.integer(u"SysAkt"), 140);
        EXPECT_EQ(settings.integer(u"PP"), 60);
        EXPECT_TRUE(settings.flag(u"MAP"));
        EXPECT_FALSE(settings.flag(u"Mean"));

        const Row patient = only("Beteg", {{s("VezetekNev"), s("Őri")}});
        const int betegAz = patient.key();
        EXPECT_NE(betegAz, old.firstPatient);
        EXPECT_EQ(patient.integer(u"VizsOrvAz"), orvAz);
        EXPECT_EQ(patient.text(u"Diagnozis"),
                  s("Essentialis hypertonia, évek óta kezelt; ") + QString(200, u'ű'));
        EXPECT_EQ(patient.dayCount(u"Szuldat"), toDayCount(QDate(1950, 3, 15)));
        EXPECT_EQ(patient.integer(u"Celnyomas"), 180);
        EXPECT_TRUE(patient.flag(u"Hibaismetles"));
        const Row risk = only("betegadatok", {{s("BetegAzon"), betegAz}});
        EXPECT_TRUE(risk.flag(u"Infarctus"));
        EXPECT_FALSE(risk.flag(u"Angina"));
        EXPECT_EQ(risk.integer(u"Dohanyzas"), 2);
        const Row plan = only("MerTerv", {{s("BetegAz"), betegAz}});
        EXPECT_EQ(plan.integer(u"VizsSzam"), 2);
        EXPECT_EQ(plan.dateTime(u"PaszKez").time(), QTime(23, 0));
        EXPECT_EQ(db().count(u"Labor", {{s("BetegAz"), betegAz}}), 2);
        EXPECT_EQ(db().count(u"rendintvernyomas", {{s("BetegAzon"), betegAz}}), 3);

        const Row bare = only("Beteg", {{s("VezetekNev"), s("Üveges")}});
        EXPECT_EQ(db().count(u"betegadatok", {{s("BetegAzon"), bare.key()}}), 0);
        EXPECT_EQ(db().count(u"MerTerv", {{s("BetegAz"), bare.key()}}), 0);

        const Cursor exams = db().select(u"Vizsgalat", {{s("BetegAz"), betegAz}});
        ASSERT_EQ(exams.count(), 2);
        for (const Row& exam : exams) {
            EXPECT_EQ(exam.integer(u"VizsOrvAz"), orvAz);
            // The preset key stays what it was, although the presets got new keys.
            EXPECT_EQ(exam.integer(u"MerTervAz"), old.merTervAz);
            EXPECT_EQ(exam.text(u"VizsTipus"), s("F"));
            const Cursor measured = db().measurements(exam.key());
            ASSERT_EQ(measured.count(), 4);
            const Row& first = measured.rows().front();
            EXPECT_EQ(first.dayCount(u"MeresIdo"), toDayCount(legacyMeasurementTime()));
            EXPECT_EQ(first.text(u"Megjegyzes"), s("Lépcsőzés"));
            EXPECT_EQ(measured.rows()[1].integer(u"Zajos"), 3);
            EXPECT_FALSE(measured.rows()[3].flag(u"Ervenyes"));
            EXPECT_EQ(measured.rows()[2].integer(u"Esemeny"), 2);
            EXPECT_EQ(db().dayPeriods(exam.key()).count(), 2);
            EXPECT_EQ(only("VizsDay", {{s("VizsAz"), exam.key()}}).text(u"MerTervNev"),
                      s("Standard, 24 óra"));
        }
        // Nothing else moved: the medication tables are not copied.
        const std::vector<int> after = exchangeTableCounts(db());
        EXPECT_EQ(after[5], before[5]);
        EXPECT_EQ(after[6], before[6]);

        // Clean for the other source kind.
        for (const Row& row : db().select(u"Beteg"))
            db().deletePatient(row.key());
        for (const Row& row : db().select(u"VizsOrv"))
            db().deletePhysician(row.key());
    }
}

TEST_P(LegacyImportTest, TheSameSourceTwiceIsThereTwiceWithNewKeys) {
    LegacySourceBuilder builder;
    builder.addRichPhysician();
    auto source = open(builder, SourceKind::Sqlite);
    ASSERT_TRUE(source);
    const LegacyCopyResult first = copyLegacySource(db(), *source);
    const LegacyCopyResult second = copyLegacySource(db(), *source);
    EXPECT_EQ(second.copied.examinations, first.copied.examinations);
    EXPECT_EQ(db().count(u"VizsOrv"), 2);
    EXPECT_EQ(db().count(u"Beteg"), 4);
    EXPECT_EQ(db().count(u"Vizsgalat"), 4);
    EXPECT_EQ(db().count(u"MerErtek"), 16);
    const Cursor physicians = db().select(u"VizsOrv");
    EXPECT_NE(physicians.rows()[0].key(), physicians.rows()[1].key());
}

TEST_P(LegacyImportTest, TheBarsCountPhysiciansAndPatientsAndCancelKeepsWholePhysicians) {
    LegacySourceBuilder builder;
    builder.addPlainPhysician(s("Első"), 150);
    builder.addPlainPhysician(s("Második"), 150);
    auto source = open(builder, SourceKind::Sqlite);
    ASSERT_TRUE(source);

    int physicianTotal = 0, patientTotal = 0, physicianBar = 0, patientBar = 0;
    LegacyCopyObserver observer;
    observer.started = [&](int physicians, int patients) {
        physicianTotal = physicians;
        patientTotal = patients;
    };
    observer.physicianStarted = [&](int n) { physicianBar = n; };
    observer.patientDone = [&](int n) { patientBar = n; };
    const LegacyCopyResult whole = copyLegacySource(db(), *source, observer);
    EXPECT_EQ(physicianTotal, 2);
    EXPECT_EQ(patientTotal, 300);
    EXPECT_EQ(physicianBar, 2);
    EXPECT_EQ(patientBar, 300);
    EXPECT_FALSE(whole.cancelled);

    // Cancel pressed while the first physician's patients are copied: that physician is
    // finished, the second is not begun.
    bool cancel = false;
    observer.patientDone = [&](int n) { cancel = cancel || n == 3; };
    observer.cancelRequested = [&] { return cancel; };
    const LegacyCopyResult cancelled = copyLegacySource(db(), *source, observer);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(cancelled.copied.physicians, 1);
    EXPECT_EQ(cancelled.copied.patients, 150);
    EXPECT_EQ(db().count(u"VizsOrv"), 3);
    EXPECT_EQ(db().count(u"Beteg"), 450);
}

TEST_P(LegacyImportTest, ADamagedRowLeavesOutItsPhysicianAndNamesTableAndRow) {
    for (const SourceKind kind : {SourceKind::Sqlite, SourceKind::Paradox}) {
        SCOPED_TRACE(kind == SourceKind::Sqlite ? "database file" : "Paradox tables");
        LegacySourceBuilder builder;
        builder.addPlainPhysician(s("Ép"), 2);
        const RichPhysician damaged = builder.addRichPhysician(s("Sérült"));
        builder.addPlainPhysician(s("Utolsó"), 1);
        QString expectedRow;
        if (kind == SourceKind::Sqlite) {
            // A text where the pressure belongs, as a hand-edited file may have.
            builder.db().execute(
                s("UPDATE MerErtek SET Systole = 'abc' WHERE VizsAz = :v AND MeresSzam = 3"),
                {{s("v"), damaged.firstExam}});
            const int row = builder.db()
                                .scalar(s("SELECT MerErtAz FROM MerErtek WHERE VizsAz = :v AND "
                                          "MeresSzam = 3"),
                                        {{s("v"), damaged.firstExam}})
                                .toInt();
            expectedRow = s("table MerErtek, row %1, column Systole").arg(row);
        } else {
            // A measurement whose date lies beyond any calendar: the ninth row of the table.
            builder.addParadoxOnlyRow(
                s("MerErtek"),
                {{s("VizsAz"), damaged.firstExam}, {s("MeresSzam"), 9}, {s("MeresIdo"), 1.0e9}});
            expectedRow = s("table MerErtek, row 9, column MeresIdo");
        }
        auto source = open(builder, kind);
        ASSERT_TRUE(source);
        const std::vector<int> before = exchangeTableCounts(db());

        const LegacyCopyResult result = copyLegacySource(db(), *source);

        ASSERT_EQ(result.notCopied.size(), 1);
        EXPECT_TRUE(result.notCopied.front().startsWith(s("Physician Sérült Árpád was not copied")))
            << result.notCopied.front().toStdString();
        EXPECT_TRUE(result.notCopied.front().contains(expectedRow))
            << result.notCopied.front().toStdString();
        EXPECT_TRUE(result.failure.isEmpty());
        EXPECT_EQ(result.copied.physicians, 2);
        // Not one row of the damaged physician stayed.
        const std::vector<int> after = exchangeTableCounts(db());
        EXPECT_EQ(after[0] - before[0], 2);
        EXPECT_EQ(after[1] - before[1], 3);
        EXPECT_EQ(after[8], before[8]);
        EXPECT_EQ(after[10], before[10]);
        EXPECT_EQ(db().count(u"VizsOrv", {{s("VezetekNev"), s("Sérült")}}), 0);
        EXPECT_EQ(db().count(u"Period"), 0);
    }
}

// A damaged time stamp can hold any double, NaN and values no day number can hold among them:
// each is damage of its cell, named like any other.
TEST_P(LegacyImportTest, AStampBeyondEveryDayNumberIsDamageOfItsCell) {
    for (const double days : {1.0e300, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(days);
        LegacySourceBuilder builder;
        const RichPhysician damaged = builder.addRichPhysician(s("Sérült"));
        builder.addPlainPhysician(s("Ép"), 1);
        builder.addParadoxOnlyRow(
            s("MerErtek"),
            {{s("VizsAz"), damaged.firstExam}, {s("MeresSzam"), 9}, {s("MeresIdo"), days}});
        auto source = open(builder, SourceKind::Paradox);
        ASSERT_TRUE(source);

        const LegacyCopyResult result = copyLegacySource(db(), *source);

        ASSERT_EQ(result.notCopied.size(), 1);
        EXPECT_TRUE(result.notCopied.front().contains(s("table MerErtek, row 9, column MeresIdo")))
            << result.notCopied.front().toStdString();
        EXPECT_EQ(result.copied.physicians, 1);
        EXPECT_EQ(db().count(u"VizsOrv", {{s("VezetekNev"), s("Sérült")}}), 0);
    }
}

DIURNA_ON_BOTH_BACKENDS(LegacyImportTest);

// Sources that cannot be used say why and change nothing.
class LegacySourceTest : public testing::Test {
  protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = files_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir files_;
};

TEST_F(LegacySourceTest, AFolderWithoutTheNineTablesIsRefusedAndNamesTheMissingOne) {
    LegacySourceBuilder builder;
    builder.addRichPhysician();
    const QString folder = files_.filePath(s("old"));
    builder.writeParadox(folder);
    ASSERT_TRUE(QFile::remove(QDir(folder).filePath(s("gyogyszer.db"))));
    const ParadoxOpening opening = openParadoxFolder(folder);
    EXPECT_FALSE(opening.source);
    EXPECT_TRUE(opening.filesMissing);
    EXPECT_TRUE(opening.problem.endsWith(s("gyogyszer.db"))) << opening.problem.toStdString();
}

TEST_F(LegacySourceTest, TableFilesInAnyCaseAreFoundAndOptionalTablesMayBeMissing) {
    LegacySourceBuilder builder;
    builder.addRichPhysician();
    const QString folder = files_.filePath(s("old"));
    builder.writeParadox(folder);
    QDir dir(folder);
    ASSERT_TRUE(dir.rename(s("VizsOrv.db"), s("VIZSORV.DB")));
    ASSERT_TRUE(dir.remove(s("Napszak.db")));
    const ParadoxOpening opening = openParadoxFolder(folder);
    ASSERT_TRUE(opening.source) << opening.problem.toStdString();
    EXPECT_EQ(opening.source->count("VizsOrv"), 1);
    EXPECT_EQ(opening.source->count("Napszak"), 0);
}

TEST_F(LegacySourceTest, ADamagedTableIsRefusedWithoutHarm) {
    LegacySourceBuilder builder;
    builder.addRichPhysician();
    const QString folder = files_.filePath(s("old"));
    builder.writeParadox(folder);
    const QString table = QDir(folder).filePath(s("MerErtek.db"));
    QFile file(table);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    struct Damage {
        const char* what;
        std::function<QByteArray(QByteArray)> apply;
    };
    const std::vector<Damage> damages{
        {"cut short", [](QByteArray b) { return b.left(b.size() / 2); }},
        {"header cut", [](QByteArray b) { return b.left(40); }},
        {"record size changed",
         [](QByteArray b) {
             b[0] = char(uchar(b[0]) + 7);
             return b;
         }},
        {"more records than blocks",
         [](QByteArray b) {
             b[0x06] = char(0xff);
             b[0x07] = char(0xff);
             b[0x08] = char(0x7f);
             return b;
         }},
        {"field count wild",
         [](QByteArray b) {
             b[0x21] = char(0xff);
             b[0x22] = char(0x7f);
             return b;
         }},
        {"garbage", [](QByteArray b) { return QByteArray(b.size(), '\xa5'); }},
    };
    file.close();
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        QFile broken(table);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write(damage.apply(bytes));
        broken.close();
        const ParadoxOpening opening = openParadoxFolder(folder);
        EXPECT_FALSE(opening.source);
        EXPECT_FALSE(opening.filesMissing);
        EXPECT_TRUE(opening.problem.contains(s("MerErtek.db"))) << opening.problem.toStdString();
    }
}

TEST_F(LegacySourceTest, FilesThatAreNoUsableDatabaseSayWhy) {
    LegacySourceBuilder own;
    const QString text = write(s("notes.mdb"), "These are not tables.\n");
    const QString empty = write(s("empty.sqlite"), QByteArray());
    struct Case {
        QString path;
        LegacyFileKind kind;
        QString says;
    };
    // A database of this program that lacks a table the copy reads.
    LegacySourceBuilder partial;
    partial.db().execute(s("DROP TABLE VizsDay"));
    const std::vector<Case> cases{
        {text, LegacyFileKind::Any, s("is neither a database of this program nor an Access")},
        {text, LegacyFileKind::Sqlite, s("is not a database of this program")},
        {text, LegacyFileKind::Access, s("cannot be read as an Access database")},
        {empty, LegacyFileKind::Any, s("is neither")},
        {files_.filePath(s("absent.sqlite")), LegacyFileKind::Sqlite, s("no such file")},
        {own.sqliteFile(), LegacyFileKind::Any, s("this program's own database")},
        {partial.sqliteFile(), LegacyFileKind::Sqlite, s("the table VizsDay is missing")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const auto source = openLegacyDatabaseFile(c.path, c.kind, own.sqliteFile());
        ASSERT_FALSE(source);
        EXPECT_TRUE(source.error().contains(c.says)) << source.error().toStdString();
    }
}

} // namespace
} // namespace diurna::test
