/*
 * Tests DataModule's row API on both backends. The fixture's helpers append rows, set columns,
 * post them and return the key that post assigns. The tests cover exact locating by columns,
 * cursor movement, conflict detection between two open modules through RowChangedElsewhere, exact
 * storage of wall-clock times, bound parameters, and DatabaseError for unknown names or bad SQL.
 * The suite is instantiated once per backend by DIURNA_ON_BOTH_BACKENDS.
 */
#include "DatabaseTest.h"
#include "database/DatabaseError.h"
#include "database/DayCount.h"
#include "database/RowChangedElsewhere.h"
#include "frame/WallClock.h"

namespace diurna::test {
namespace {

class RowOperationsTest : public DatabaseTest {
  protected:
    // The key is read after post because post is what assigns it; the tests expect it to be above
    // 0. The physician defaults to 1.
    int addPatient(const QString& family, const QString& first, int physician = 1) {
        Row patient = db().append(u"Beteg");
        patient.setText(u"VezetekNev", family);
        patient.setText(u"KeresztNev", first);
        patient.setInteger(u"VizsOrvAz", physician);
        db().post(patient);
        return patient.key();
    }
    // The examination always gets physician 1 and MuszTipus "D", so the locate tests below can
    // match on these four columns.
    int addExamination(int patient, int number, const QString& state) {
        Row examination = db().append(u"Vizsgalat");
        examination.setInteger(u"VizsOrvAz", 1);
        examination.setInteger(u"BetegAz", patient);
        examination.setText(u"MuszTipus", QStringLiteral("D"));
        examination.setInteger(u"VizsNev", number);
        examination.setText(u"VizsTipus", state);
        db().post(examination);
        return examination.key();
    }
};

TEST_P(RowOperationsTest, AppendEditPostAndDeleteARow) {
    const int key = addPatient(QStringLiteral("Nagy"), QStringLiteral("Anna"));
    EXPECT_GT(key, 0);

    std::optional<Row> found = db().locateKey(u"Beteg", key);
    ASSERT_TRUE(found);
    // Column names match in any case ("vezeteknev"). A fresh row reads Neme as false and Tajszam
    // as null.
    EXPECT_EQ(found->text(u"vezeteknev"), QStringLiteral("Nagy"));
    EXPECT_FALSE(found->flag(u"Neme"));
    EXPECT_TRUE(found->isNull(u"Tajszam"));

    found->setText(u"Tajszam", QStringLiteral("123456789"));
    found->setFlag(u"Hibaismetles", true);
    db().post(*found);
    const Row stored = *db().locateKey(u"Beteg", key);
    EXPECT_EQ(stored.text(u"Tajszam"), QStringLiteral("123456789"));
    EXPECT_TRUE(stored.flag(u"Hibaismetles"));
    // Posting the edited row keeps the column it did not touch.
    EXPECT_EQ(stored.text(u"KeresztNev"), QStringLiteral("Anna"));

    db().remove(stored);
    EXPECT_FALSE(db().locateKey(u"Beteg", key));
    // Posting an edit of a row that another workstation deleted is an error, not a new row.
    Row gone = stored;
    gone.setText(u"Tajszam", QStringLiteral("1"));
    EXPECT_THROW(db().post(gone), DatabaseError);
}

TEST_P(RowOperationsTest, AnEditOfTextAnotherWorkstationChangedIsRefusedAndReloaded) {
    const int key = addPatient(QStringLiteral("Nagy"), QStringLiteral("Anna"));
    // A second module on the same database plays the other workstation. Both read the row before
    // either writes.
    std::unique_ptr<TDMVesp> other = openModule();
    ASSERT_TRUE(other);
    Row mine = *db().locateKey(u"Beteg", key);
    Row theirs = *other->locateKey(u"Beteg", key);

    // Both add to the same diary; the second to store would overwrite the first.
    theirs.setText(u"Panasz", QStringLiteral("fejfájás"));
    other->post(theirs);
    mine.setText(u"Panasz", QStringLiteral("szédülés"));
    // mine was read before theirs was posted, so its post must throw. The exception's current()
    // carries the stored value.
    try {
        db().post(mine);
        ADD_FAILURE() << "the other workstation's text was overwritten";
    } catch (const RowChangedElsewhere& changed) {
        EXPECT_EQ(changed.current().text(u"Panasz"), QStringLiteral("fejfájás"));
    }
    // The refused post reloads mine in place. Panasz now holds the other's text and is no longer
    // marked modified, so the next edit starts from what is stored.
    EXPECT_EQ(mine.text(u"Panasz"), QStringLiteral("fejfájás"));
    EXPECT_FALSE(mine.isModified(u"Panasz"));
    EXPECT_EQ(db().locateKey(u"Beteg", key)->text(u"Panasz"), QStringLiteral("fejfájás"));

    // The reloaded row can be edited and stored.
    mine.setText(u"Panasz", QStringLiteral("fejfájás\nszédülés"));
    db().post(mine);

    // A column the other did not touch is no conflict, and nothing of theirs is lost; a column
    // that was empty when read counts as read too.
    theirs = *other->locateKey(u"Beteg", key);
    theirs.setText(u"Telefon", QStringLiteral("+36 1 234 5678"));
    other->post(theirs);
    mine.setText(u"Diagnozis", QStringLiteral("hypertonia"));
    db().post(mine);
    Row stored = *db().locateKey(u"Beteg", key);
    EXPECT_EQ(stored.text(u"Telefon"), QStringLiteral("+36 1 234 5678"));
    EXPECT_EQ(stored.text(u"Diagnozis"), QStringLiteral("hypertonia"));
    EXPECT_EQ(stored.text(u"Panasz"), QStringLiteral("fejfájás\nszédülés"));

    // stale is read before mine's Diagnozis change is posted. Its Diagnozis no longer matches what
    // was read, so its post is refused.
    Row stale = *other->locateKey(u"Beteg", key);
    mine.setText(u"Diagnozis", QStringLiteral("normotonia"));
    db().post(mine);
    stale.setText(u"Diagnozis", QStringLiteral("white coat"));
    EXPECT_THROW(other->post(stale), RowChangedElsewhere);
    // Numbers and flags are compared as read as well.
    Row a = *db().locateKey(u"Beteg", key), b = *other->locateKey(u"Beteg", key);
    a.setFlag(u"Neme", true);
    db().post(a);
    b.setFlag(u"Neme", false);
    // The flag refused on b leaves a's true value stored.
    EXPECT_THROW(other->post(b), RowChangedElsewhere);
    EXPECT_TRUE(db().locateKey(u"Beteg", key)->flag(u"Neme"));
}

TEST_P(RowOperationsTest, LocatesByOneOrSeveralColumnsExactly) {
    const int patient = addPatient(QStringLiteral("Kovács"), QStringLiteral("Béla"));
    addExamination(patient, 1, QStringLiteral("Z"));
    const int second = addExamination(patient, 2, QStringLiteral("F"));

    // Every given column must match, so the same examination is found by number 2 or by state "F",
    // while examination 1 ("Z") matches neither query.
    const auto byNumber =
        db().locate(u"Vizsgalat", {{QStringLiteral("VizsOrvAz"), 1},
                                   {QStringLiteral("BetegAz"), patient},
                                   {QStringLiteral("MuszTipus"), QStringLiteral("D")},
                                   {QStringLiteral("VizsNev"), 2}});
    ASSERT_TRUE(byNumber);
    EXPECT_EQ(byNumber->key(), second);
    const auto byState =
        db().locate(u"Vizsgalat", {{QStringLiteral("VizsOrvAz"), 1},
                                   {QStringLiteral("BetegAz"), patient},
                                   {QStringLiteral("MuszTipus"), QStringLiteral("D")},
                                   {QStringLiteral("VizsTipus"), QStringLiteral("F")}});
    ASSERT_TRUE(byState);
    EXPECT_EQ(byState->key(), second);

    EXPECT_TRUE(db().locate(u"Beteg", {{QStringLiteral("VezetekNev"), QStringLiteral("Kovács")}}));
    // Values match exactly: case differs, or a prefix only, finds nothing. An empty QVariant
    // matches a null column such as Tajszam.
    EXPECT_FALSE(db().locate(u"Beteg", {{QStringLiteral("VezetekNev"), QStringLiteral("kovács")}}));
    EXPECT_FALSE(db().locate(u"Beteg", {{QStringLiteral("VezetekNev"), QStringLiteral("Kov")}}));
    EXPECT_TRUE(db().locate(u"Beteg", {{QStringLiteral("Tajszam"), QVariant()}}));
}

TEST_P(RowOperationsTest, CursorMovesOverTheRowsInOrder) {
    for (const char* name : {"Cecil", "Adél", "Bence"})
        addPatient(QString::fromUtf8(name), QStringLiteral("x"));
    // Every first name is "x", so the second order column decides: Adél, Bence, Cecil.
    Cursor patients =
        db().select(u"Beteg", {}, {QStringLiteral("KeresztNev"), QStringLiteral("VezetekNev")});
    ASSERT_EQ(patients.count(), 3);
    ASSERT_TRUE(patients.first());
    EXPECT_EQ(patients.current().text(u"VezetekNev"), QStringLiteral("Adél"));
    EXPECT_TRUE(patients.next());
    EXPECT_TRUE(patients.next());
    EXPECT_EQ(patients.current().text(u"VezetekNev"), QStringLiteral("Cecil"));
    // Moving past the last row leaves the cursor at its end, where current() throws.
    EXPECT_FALSE(patients.next());
    EXPECT_TRUE(patients.atEnd());
    EXPECT_THROW(patients.current(), DatabaseError);
    ASSERT_TRUE(patients.last());
    EXPECT_TRUE(patients.prior());
    EXPECT_EQ(patients.current().text(u"VezetekNev"), QStringLiteral("Bence"));
    // Column names in locate ignore case but values do not. The match moves the cursor to
    // zero-based position 2 (Cecil), and a failed locate leaves it where it was.
    EXPECT_TRUE(patients.locate({{QStringLiteral("vezeteknev"), QStringLiteral("Cecil")}}));
    EXPECT_EQ(patients.position(), 2);
    EXPECT_FALSE(patients.locate({{QStringLiteral("VezetekNev"), QStringLiteral("cecil")}}));
    EXPECT_EQ(patients.position(), 2);

    // A selection with no rows is at its start and its end at once, and first() fails.
    Cursor empty = db().select(u"Beteg", {{QStringLiteral("VizsOrvAz"), 99}});
    EXPECT_FALSE(empty.first());
    EXPECT_TRUE(empty.atEnd());
    EXPECT_TRUE(empty.atStart());
}

TEST_P(RowOperationsTest, DateTimesKeepTheirWallClockTimeAndMatchExactly) {
    // The last one is day 1, the stored form of a missing date of birth.
    const QDateTime moments[] = {wallClock(QDate(2025, 8, 20), QTime(21, 50)),
                                 wallClock(QDate(2025, 8, 21), QTime(3, 7, 59, 999)),
                                 wallClock(QDate(1899, 12, 31), QTime(0, 0))};
    int number = 0;
    for (const QDateTime& moment : moments) {
        Row measurement = db().append(u"MerErtek");
        measurement.setInteger(u"VizsAz", 5);
        measurement.setInteger(u"MeresSzam", ++number);
        measurement.setDayCount(u"MeresIdo", toDayCount(moment));
        db().post(measurement);
    }
    // Each row is found by its full date and time, so stored values compare equal to the ones
    // written.
    for (const QDateTime& moment : moments) {
        const auto found = db().locate(
            u"MerErtek", {{QStringLiteral("VizsAz"), 5}, {QStringLiteral("MeresIdo"), moment}});
        ASSERT_TRUE(found) << moment.toString(Qt::ISODateWithMs).toStdString();
        EXPECT_EQ(found->dateTime(u"MeresIdo").date(), moment.date());
        EXPECT_EQ(found->dayCount(u"MeresIdo"), toDayCount(moment));
    }
    EXPECT_EQ(toDayCount(moments[2]), 1.0);
    // Time order, whatever order the rows were stored in.
    const Cursor ordered = db().measurements(5);
    ASSERT_EQ(ordered.count(), 3);
    EXPECT_EQ(ordered.rows()[0].integer(u"MeresSzam"), 3);
    EXPECT_EQ(ordered.rows()[2].integer(u"MeresSzam"), 2);
    EXPECT_EQ(ordered.rows()[2].dateTime(u"MeresIdo"), moments[1]);
}

TEST_P(RowOperationsTest, OutsideTextIsStoredAsDataNeverRunAsSql) {
    // Text with quotes, semicolons and comment dashes is stored verbatim and matched verbatim by
    // locate. Afterwards the lang table still holds its three rows.
    const QString hostile = QStringLiteral("O'Brien'); DROP TABLE Beteg; --");
    const int key = addPatient(hostile, QStringLiteral("\"; DELETE FROM lang; --"));
    EXPECT_EQ(db().locateKey(u"Beteg", key)->text(u"VezetekNev"), hostile);
    EXPECT_TRUE(db().locate(u"Beteg", {{QStringLiteral("VezetekNev"), hostile}}));
    EXPECT_EQ(db().count(u"lang"), 3);
}

TEST_P(RowOperationsTest, MistakesInNamesAndSqlThrowDatabaseError) {
    EXPECT_THROW(db().append(u"NoSuchTable"), DatabaseError);
    Row patient = db().append(u"Beteg");
    EXPECT_THROW(patient.setText(u"NoSuchColumn", QStringLiteral("x")), DatabaseError);
    // BetegAz is Beteg's key column, and setting it directly throws like an unknown column does.
    EXPECT_THROW(patient.setInteger(u"BetegAz", 5), DatabaseError);
    EXPECT_THROW(db().locate(u"Beteg", {{QStringLiteral("Nope"), 1}}), DatabaseError);
    try {
        db().query(QStringLiteral("SELECT * FROM Nowhere"));
        ADD_FAILURE() << "no error";
    } catch (const DatabaseError& error) {
        // A failing free query's message names the missing table.
        EXPECT_TRUE(error.message().contains(QStringLiteral("Nowhere"), Qt::CaseInsensitive))
            << error.what();
    }
    // The connection stays usable after a failed statement.
    EXPECT_EQ(db().count(u"lang"), 3);
}

TEST_P(RowOperationsTest, FreeSqlTakesNamedParameters) {
    addPatient(QStringLiteral("Kiss"), QStringLiteral("Ödön"), 3);
    addPatient(QStringLiteral("Tóth"), QStringLiteral("Ida"), 4);
    // :o and :m are bound by name from the map. Only Kiss has physician 3, and Neme is false for
    // both new patients.
    const Cursor rows = db().query(
        QStringLiteral("SELECT BetegAz, VezetekNev FROM Beteg WHERE VizsOrvAz = :o AND Neme = :m"),
        {{QStringLiteral("o"), 3}, {QStringLiteral("m"), false}});
    ASSERT_EQ(rows.count(), 1);
    // The result column name is read in upper case, so names from free SQL also match in any case.
    EXPECT_EQ(rows.rows().front().text(u"VEZETEKNEV"), QStringLiteral("Kiss"));
    // execute returns the number of rows changed: only Tóth has physician 4, so 1.
    EXPECT_EQ(db().execute(QStringLiteral("UPDATE Beteg SET Kor = :k WHERE VizsOrvAz = :o"),
                           {{QStringLiteral("k"), 44}, {QStringLiteral("o"), 4}}),
              1);
}

DIURNA_ON_BOTH_BACKENDS(RowOperationsTest);

} // namespace
} // namespace diurna::test
