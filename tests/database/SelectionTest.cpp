/*
 * Checks the stored current selection on both backends. The selection holds a VizsOrv key, a Beteg
 * key and two strings, and the tests cover four things: it survives a reopen, the configured
 * language is written at start, change signals come only for stored changes, and the
 * office-readings query follows the selected patient. addPerson is the fixture's one helper and
 * returns the key of a named person row.
 */
#include "DatabaseTest.h"

namespace diurna::test {
namespace {

class SelectionTest : public DatabaseTest {
  protected:
    // The key is read after post(), because the row only has its key once it has been stored.
    int addPerson(const char* table, const QString& family, const QString& first) {
        Row person = db().append(QString::fromLatin1(table));
        person.setText(u"VezetekNev", family);
        person.setText(u"KeresztNev", first);
        db().post(person);
        return person.key();
    }
};

TEST_P(SelectionTest, SurvivesTheNextStart) {
    const int physician = addPerson("VizsOrv", QStringLiteral("Szabó"), QStringLiteral("Éva"));
    const int patient = addPerson("Beteg", QStringLiteral("Horváth"), QStringLiteral("Gábor"));
    db().postSelection({physician, patient, QStringLiteral("D"), QStringLiteral("Eng.msg")});
    // After reopen() the values can only come from the database, not from the module that posted
    // them.
    reopen();
    const CurrentSelection selection = db().selection();
    EXPECT_EQ(selection, (CurrentSelection{physician, patient, QStringLiteral("D"),
                                           QStringLiteral("Eng.msg")}));
    EXPECT_EQ(db().physicianName(selection.vizsOrvAz)->familyName, QStringLiteral("Szabó"));
    EXPECT_EQ(db().patientName(selection.betegAz)->firstName, QStringLiteral("Gábor"));
    // -1 and patient + 100 match no stored row, so both name lookups come back empty.
    EXPECT_FALSE(db().physicianName(-1));
    EXPECT_FALSE(db().patientName(patient + 100));
}

TEST_P(SelectionTest, TheConfiguredLanguageIsStoredAtStartEvenWhenEmpty) {
    auto withCzech = openModule(QStringLiteral("Cze.msg"));
    ASSERT_TRUE(withCzech);
    EXPECT_EQ(withCzech->selection().lastLanguageDrv, QStringLiteral("Cze.msg"));
    // The first module is destroyed before the second opens, so the empty language of the second
    // start is what gets read back.
    withCzech.reset();
    auto withoutLanguage = openModule(QString());
    ASSERT_TRUE(withoutLanguage);
    // Shows that an empty setting overwrites the "Cze.msg" stored by the earlier start instead of
    // leaving it in place.
    EXPECT_EQ(withoutLanguage->selection().lastLanguageDrv, QString());
}

TEST_P(SelectionTest, AnnouncesOnlyAChangedPhysicianOrPatientOnceStored) {
    int physicianSignals = 0, patientSignals = 0;
    QObject::connect(&db().events(), &SelectionEvents::physicianChanged,
                     [&] { ++physicianSignals; });
    QObject::connect(&db().events(), &SelectionEvents::patientChanged, [&] { ++patientSignals; });

    CurrentSelection selection = db().selection();
    // Only vizsOrvAz changes, so exactly one physician signal is expected and no patient signal.
    selection.vizsOrvAz = 4;
    db().postSelection(selection);
    EXPECT_EQ(physicianSignals, 1);
    EXPECT_EQ(patientSignals, 0);

    selection.betegAz = 9;
    db().postSelection(selection);
    // Posting the same selection twice gives one patient signal, because an unchanged value is not
    // announced.
    db().postSelection(selection);
    EXPECT_EQ(physicianSignals, 1);
    EXPECT_EQ(patientSignals, 1);

    // A selection posted inside an action that then fails was never stored: no announcement.
    try {
        TransactionScope scope(db());
        selection.betegAz = 10;
        // The scope is left without commit during unwinding, so betegAz stays 9 in the database.
        db().postSelection(selection);
        throw std::runtime_error("the action fails");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(patientSignals, 1);
    EXPECT_EQ(db().selection().betegAz, 9);
}

TEST_P(SelectionTest, TheOfficeReadingFilterFollowsTheSelectedPatient) {
    // Patient 1 gets one reading and patient 2 gets two, with Systole 121, 122 and 122.
    for (const int patient : {1, 2, 2}) {
        Row reading = db().append(u"rendintvernyomas");
        reading.setInteger(u"BetegAzon", patient);
        reading.setInteger(u"Systole", 120 + patient);
        db().post(reading);
    }
    CurrentSelection selection = db().selection();
    selection.betegAz = 2;
    db().postSelection(selection);
    const Cursor readings = db().officeReadingsOfSelectedPatient();
    // Exactly 2 rows shows that patient 1's single reading was filtered out.
    ASSERT_EQ(readings.count(), 2);
    for (const Row& reading : readings)
        EXPECT_EQ(reading.integer(u"BetegAzon"), 2);
}

DIURNA_ON_BOTH_BACKENDS(SelectionTest);

} // namespace
} // namespace diurna::test
