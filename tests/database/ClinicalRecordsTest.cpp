// Patients, physicians, medication and office readings as the windows store them, on both
// engines.

#include "DatabaseTest.h"
#include "database/DayCount.h"
#include "database/RowChangedElsewhere.h"
#include "database/records/MedicationRecords.h"
#include "database/records/OfficeReadingRecords.h"
#include "database/records/PatientRecords.h"
#include "database/records/PatientSearch.h"
#include "database/records/PhysicianRecords.h"
#include "frame/WallClock.h"

#include <barrier>
#include <thread>

namespace diurna::test {
namespace {

class ClinicalRecordsTest : public DatabaseTest {
  protected:
    // Posts a physician row and returns its new key; only the family name varies, and the given
    // name is always "Éva", which the collation test relies on to keep its own physician out of
    // its filtered list.
    int physician(const QString& family) {
        return post("VizsOrv", {{QStringLiteral("VezetekNev"), family},
                                {QStringLiteral("KeresztNev"), QStringLiteral("Éva")},
                                {QStringLiteral("Pecsetszam"), QStringLiteral("1234")}})
            .key();
    }
    // Posts a patient under the given physician and returns its key; the identification number
    // defaults to an empty string, so only the search test, which orders by that number, passes
    // real values.
    int patient(int vizsOrvAz, const QString& family, const QString& tajszam = {}) {
        return post("Beteg", {{QStringLiteral("VizsOrvAz"), vizsOrvAz},
                              {QStringLiteral("VezetekNev"), family},
                              {QStringLiteral("KeresztNev"), QStringLiteral("Anna")},
                              {QStringLiteral("Tajszam"), tajszam}})
            .key();
    }
    // Posts one examination linking a physician and a patient; the transfer test counts these rows
    // per physician to see which ones moved.
    int examination(int vizsOrvAz, int betegAz) {
        return post("Vizsgalat", {{QStringLiteral("VizsOrvAz"), vizsOrvAz},
                                  {QStringLiteral("BetegAz"), betegAz},
                                  {QStringLiteral("MuszTipus"), QStringLiteral("D")}})
            .key();
    }
    // Reads the whole current selection and changes only the physician and patient keys before
    // posting it back, so other fields such as the language file set in the collation test
    // survive; the tests use -1 as the patient key for none selected.
    void select(int vizsOrvAz, int betegAz) {
        CurrentSelection s = db().selection();
        s.vizsOrvAz = vizsOrvAz;
        s.betegAz = betegAz;
        db().postSelection(s);
    }
    // Counts the rows of a table whose one column equals the key, e.g. the settings or period rows
    // left for a removed physician.
    int count(const char* table, const char* column, int key) {
        return db().count(QString::fromLatin1(table), {{QString::fromLatin1(column), key}});
    }
    // Collects family names in cursor order, so comparing the result checks the sort order as well
    // as which rows are present.
    static QStringList familyNames(const Cursor& rows) {
        QStringList names;
        for (const Row& row : rows)
            names << row.text(u"VezetekNev");
        return names;
    }
};

TEST_P(ClinicalRecordsTest, TransferMovesThePatientAndEveryExaminationOfIt) {
    // Patient Kiss gets two examinations and Nagy one, all under physician b, so a correct
    // transfer moves exactly two and leaves one behind.
    const int a = physician(QStringLiteral("Arany")), b = physician(QStringLiteral("Bodnár"));
    const int moved = patient(b, QStringLiteral("Kiss")),
              stays = patient(b, QStringLiteral("Nagy"));
    examination(b, moved);
    examination(b, moved);
    const int other = examination(b, stays);

    transferPatient(db(), moved, a);

    EXPECT_EQ(db().locateKey(u"Beteg", moved)->integer(u"VizsOrvAz"), a);
    // Physician a had no examinations before, so a count of two means both of Kiss's moved and
    // Nagy's did not.
    EXPECT_EQ(db().examinationsOfPhysician(a).count(), 2);
    for (const Row& row : db().examinationsOfPatient(moved))
        EXPECT_EQ(row.integer(u"VizsOrvAz"), a);
    EXPECT_EQ(db().locateKey(u"Vizsgalat", other)->integer(u"VizsOrvAz"), b);
    EXPECT_EQ(db().locateKey(u"Beteg", stays)->integer(u"VizsOrvAz"), b);
}

// Removing another patient must not touch the selection, while removing the selected one resets
// the patient key to -1.
TEST_P(ClinicalRecordsTest, RemovingTheSelectedPatientLeavesNoneSelected) {
    const int a = physician(QStringLiteral("Arany"));
    const int kiss = patient(a, QStringLiteral("Kiss")), nagy = patient(a, QStringLiteral("Nagy"));
    select(a, kiss);
    removePatient(db(), nagy);
    EXPECT_EQ(db().selection().betegAz, kiss);
    removePatient(db(), kiss);
    EXPECT_EQ(db().selection().betegAz, -1);
    EXPECT_EQ(db().count(u"Beteg"), 0);
}

TEST_P(ClinicalRecordsTest, StoringAPatientMakesItCurrent) {
    const int a = physician(QStringLiteral("Arany"));
    select(a, -1);
    // A fresh row from newPatientRow already carries the Hibaismetles flag, and storing must keep
    // it, as checked after the row gets its key.
    Row fresh = newPatientRow(db(), a);
    EXPECT_TRUE(fresh.flag(u"Hibaismetles"));
    fresh.setText(u"VezetekNev", QStringLiteral("Kiss"));
    // Storing turns the new row into a stored one with a key and makes that key the selected
    // patient, since the physician was selected with no patient.
    storePatient(db(), fresh);
    EXPECT_FALSE(fresh.isNew());
    EXPECT_EQ(db().selection().betegAz, fresh.key());
    EXPECT_TRUE(db().locateKey(u"Beteg", fresh.key())->flag(u"Hibaismetles"));
    // The opinion is stored through the same row object and read back by key alone.
    storeOpinion(db(), fresh, QStringLiteral("normotensive"));
    EXPECT_EQ(opinionOf(db(), fresh.key()), QStringLiteral("normotensive"));
}

TEST_P(ClinicalRecordsTest, ANewPhysicianGetsSettingsAndBecomesCurrentWithNoPatient) {
    const int a = physician(QStringLiteral("Arany"));
    select(a, patient(a, QStringLiteral("Kiss")));
    // Appending gives a new physician row; storing it must create its settings row and select it
    // with no patient.
    Row doctor = db().append(u"VizsOrv");
    doctor.setText(u"VezetekNev", QStringLiteral("Bodnár"));
    storePhysician(db(), doctor);
    EXPECT_EQ(db().count(u"OrvBeallit", {{QStringLiteral("OrvAz"), doctor.key()}}), 1);
    EXPECT_EQ(db().selection().vizsOrvAz, doctor.key());
    EXPECT_EQ(db().selection().betegAz, -1);

    // Editing the current physician keeps the selection and adds no second settings row.
    const int kiss = patient(doctor.key(), QStringLiteral("Kiss"));
    // Storing an already stored physician that is current must neither reset the selected patient
    // nor add a second settings row, hence the count stays one.
    select(doctor.key(), kiss);
    doctor.setText(u"Intezet", QStringLiteral("Klinika"));
    storePhysician(db(), doctor);
    EXPECT_EQ(db().count(u"OrvBeallit", {{QStringLiteral("OrvAz"), doctor.key()}}), 1);
    EXPECT_EQ(db().selection().betegAz, kiss);
}

TEST_P(ClinicalRecordsTest, RemovingAPhysicianSelectsTheFirstRemainingOne) {
    // Created as Zöld, Arany, then Molnár, so the selection after removal going to Arany and then
    // Zöld shows that the first remaining physician is taken in name order, not in creation order.
    const int zold = physician(QStringLiteral("Zöld")), arany = physician(QStringLiteral("Arany"));
    const int mid = physician(QStringLiteral("Molnár"));
    const int kept = patient(mid, QStringLiteral("Kiss"));
    // Gives the physician a settings row and a period row so the removal can be seen to delete
    // both.
    db().ensurePhysicianSettings(mid);
    post("Period",
         {{QStringLiteral("OrvAz"), mid}, {QStringLiteral("PerNev"), QStringLiteral("24h")}});
    select(mid, kept);

    removePhysician(db(), mid);
    EXPECT_EQ(db().selection().vizsOrvAz, arany);
    EXPECT_EQ(db().selection().betegAz, -1);
    EXPECT_EQ(count("OrvBeallit", "OrvAz", mid), 0);
    EXPECT_EQ(count("Period", "OrvAz", mid), 0);
    // The patients stay, for another physician to take over.
    EXPECT_TRUE(db().locateKey(u"Beteg", kept));

    removePhysician(db(), arany);
    EXPECT_EQ(db().selection().vizsOrvAz, zold);
    removePhysician(db(), zold);
    // With no physician left the selection falls back to -1.
    EXPECT_EQ(db().selection().vizsOrvAz, -1);
}

TEST_P(ClinicalRecordsTest, NewMedicationReusesADrugOfExactlyThatName) {
    const int kiss = patient(1, QStringLiteral("Kiss"));
    // The catalogue holds three names differing only by a suffix or by case, so each lookup below
    // can only succeed if matching is a case-sensitive prefix test taking the first hit.
    const int bisoprolol =
        post("gyogyszer", {{QStringLiteral("Gyogysznev"), QStringLiteral("BISOPROLOL")}}).key();
    post("gyogyszer", {{QStringLiteral("Gyogysznev"), QStringLiteral("BISOPROLOL 10")}});
    post("gyogyszer", {{QStringLiteral("Gyogysznev"), QStringLiteral("bisoprolol")}});

    EXPECT_EQ(firstDrugStartingWith(db(), QStringLiteral("BIS")), QStringLiteral("BISOPROLOL"));
    EXPECT_EQ(firstDrugStartingWith(db(), QStringLiteral("bis")), QStringLiteral("bisoprolol"));
    EXPECT_EQ(firstDrugStartingWith(db(), QStringLiteral("BISOPROLOL 1")),
              QStringLiteral("BISOPROLOL 10"));
    // No catalogue name starts with "AML", and an empty prefix also yields no drug rather than the
    // first entry.
    EXPECT_EQ(firstDrugStartingWith(db(), QStringLiteral("AML")), std::nullopt);
    EXPECT_EQ(firstDrugStartingWith(db(), QString()), std::nullopt);

    // The exact name "BISOPROLOL" reuses the existing catalogue key, so the count stays at three;
    // the 1 and "5 mg" become the item's hanyszor and dozis.
    const int dosage =
        storeNewMedication(db(), kiss, QStringLiteral("BISOPROLOL"), 1, QStringLiteral("5 mg"));
    EXPECT_EQ(db().locateKey(u"betegdozis", dosage)->integer(u"GyogyszAzon"), bisoprolol);
    EXPECT_EQ(db().count(u"gyogyszer"), 3);
    // A name that is only the start of a catalogue name is another drug.
    storeNewMedication(db(), kiss, QStringLiteral("BISO"), 2, QStringLiteral("2.5 mg"));
    EXPECT_EQ(db().count(u"gyogyszer"), 4);

    // Two stored items sorted by name, "BISO" before "BISOPROLOL", then a last item that offers
    // adding a new medication, hence three.
    const std::vector<MedicationItem> items = medicationItems(db(), kiss);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].gyogysznev, QStringLiteral("BISO"));
    EXPECT_EQ(items[1].gyogysznev, QStringLiteral("BISOPROLOL"));
    EXPECT_EQ(items[1].hanyszor, 1);
    EXPECT_EQ(items[1].dozis, QStringLiteral("5 mg"));
    EXPECT_TRUE(items[2].offersNewMedication());
}

// Two workstations prescribing the same new drugs to their patients at the same moment: each
// drug is catalogued once.
TEST_P(ClinicalRecordsTest, TheSameNewDrugFromTwoConnectionsAtOnceIsCataloguedOnce) {
    const int kiss = patient(1, QStringLiteral("Kiss"));
    const int nagy = patient(1, QStringLiteral("Nagy"));
    // Both start each drug together.
    std::barrier together(2);
    // Each thread opens its own connection; the barrier wait comes before the null check so that a
    // thread whose connection failed still keeps pace and its partner never waits forever.
    auto run = [&](int betegAz) {
        std::unique_ptr<TDMVesp> connection = openModule();
        for (int i = 0; i < 32; ++i) {
            together.arrive_and_wait();
            if (connection)
                storeNewMedication(*connection, betegAz, QStringLiteral("DRUG %1").arg(i), 1,
                                   QStringLiteral("5 mg"));
        }
    };
    std::thread a(run, kiss);
    std::thread b(run, nagy);
    a.join();
    b.join();
    // Both threads name the same 32 drugs, so 32 catalogue rows means no name was added twice,
    // while each patient still gets all 32 dosages.
    EXPECT_EQ(db().count(u"gyogyszer"), 32);
    EXPECT_EQ(count("betegdozis", "BetegAz", kiss), 32);
    EXPECT_EQ(count("betegdozis", "BetegAz", nagy), 32);
}

TEST_P(ClinicalRecordsTest, RenamingADrugRenamesItForEveryPatient) {
    const int kiss = patient(1, QStringLiteral("Kiss")), nagy = patient(1, QStringLiteral("Nagy"));
    // The second call finds "AMLODIPIN" already catalogued, so both patients point at the same
    // drug row.
    storeNewMedication(db(), kiss, QStringLiteral("AMLODIPIN"), 1, QStringLiteral("5 mg"));
    storeNewMedication(db(), nagy, QStringLiteral("AMLODIPIN"), 1, QStringLiteral("10 mg"));
    const MedicationItem item = medicationItems(db(), kiss).front();
    // Renaming changes the shared catalogue entry, while hanyszor and dose belong to Kiss's dosage
    // alone, so Nagy sees the new name with the old "10 mg".
    updateMedication(db(), item, QStringLiteral("AMLODIPINE BESILATE"), 2,
                     QStringLiteral("2.5 mg"));

    const MedicationItem mine = medicationItems(db(), kiss).front();
    EXPECT_EQ(mine.gyogysznev, QStringLiteral("AMLODIPINE BESILATE"));
    EXPECT_EQ(mine.hanyszor, 2);
    EXPECT_EQ(mine.dozis, QStringLiteral("2.5 mg"));
    const MedicationItem theirs = medicationItems(db(), nagy).front();
    EXPECT_EQ(theirs.gyogysznev, QStringLiteral("AMLODIPINE BESILATE"));
    EXPECT_EQ(theirs.dozis, QStringLiteral("10 mg"));

    // Only Kiss's dosage goes: Kiss keeps just the offer item, and Nagy keeps the drug plus the
    // offer item.
    deleteMedication(db(), mine.azon);
    EXPECT_EQ(medicationItems(db(), kiss).size(), 1u);
    EXPECT_EQ(medicationItems(db(), nagy).size(), 2u);
}

TEST_P(ClinicalRecordsTest, AMedicationOrOpinionChangedElsewhereSinceItWasShownIsNotOverwritten) {
    const int kiss = patient(1, QStringLiteral("Kiss"));
    storeNewMedication(db(), kiss, QStringLiteral("AMLODIPIN"), 1, QStringLiteral("5 mg"));
    // Both the medication item and the patient row are captured before the other connection
    // writes, so they hold the values as shown on this workstation.
    const MedicationItem shown = medicationItems(db(), kiss).front();
    Row opinionShown = *db().locateKey(u"Beteg", kiss);

    // Meanwhile another workstation changes the dose and writes an opinion.
    std::unique_ptr<TDMVesp> other = openModule();
    ASSERT_TRUE(other);
    updateMedication(*other, shown, shown.gyogysznev, 1, QStringLiteral("10 mg"));
    Row theirs = *other->locateKey(u"Beteg", kiss);
    storeOpinion(*other, theirs, QStringLiteral("dipper"));

    // The stale item must be refused with RowChangedElsewhere, and the stored row must keep the
    // other workstation's dose and the old name.
    EXPECT_THROW(
        updateMedication(db(), shown, QStringLiteral("AMLODIPINE"), 2, QStringLiteral("2.5 mg")),
        RowChangedElsewhere);
    const MedicationItem stored = *medicationItem(db(), shown.azon);
    EXPECT_EQ(stored.dozis, QStringLiteral("10 mg"));
    EXPECT_EQ(stored.gyogysznev, QStringLiteral("AMLODIPIN"));
    // The stale opinion is refused too, and the row passed in is refreshed with the stored text
    // "dipper", so the caller sees what won.
    EXPECT_THROW(storeOpinion(db(), opinionShown, QStringLiteral("non-dipper")),
                 RowChangedElsewhere);
    EXPECT_EQ(opinionShown.text(u"Megjegyzes"), QStringLiteral("dipper"));
    EXPECT_EQ(opinionOf(db(), kiss), QStringLiteral("dipper"));
}

TEST_P(ClinicalRecordsTest, OfficeReadingsKeepDayAndTimeApartAndTruncateTheirMeans) {
    const int kiss = patient(1, QStringLiteral("Kiss"));
    // A second reading follows ten minutes later on the same day, and a reading of another patient
    // on that day must not enter Kiss's means or day count.
    const QDateTime taken = wallClock(QDate(2025, 8, 21), QTime(9, 41));
    const int key = addOfficeReading(db(), kiss, {131, 85, 70}, taken);
    addOfficeReading(db(), kiss, {140, 90, 73}, taken.addSecs(600));
    addOfficeReading(db(), patient(1, QStringLiteral("Nagy")), {200, 120, 100}, taken);

    const Row stored = *db().locateKey(u"rendintvernyomas", key);
    // The day goes into MeresDatuma as a day count and the time of day into MeresIdeje as a
    // fraction below one; officeReadingMoment joins them back into the exact moment.
    EXPECT_EQ(stored.dayCount(u"MeresDatuma"), toDayCount(QDate(2025, 8, 21)));
    EXPECT_LT(stored.dayCount(u"MeresIdeje"), 1.0);
    EXPECT_EQ(officeReadingMoment(stored), taken);

    // (131 + 140) / 2 = 135.5, (85 + 90) / 2 = 87.5, (70 + 73) / 2 = 71.5: the fractions go.
    EXPECT_EQ(officeReadingMeans(db().officeReadings(kiss)), (OfficeReadingValues{135, 87, 71}));
    EXPECT_EQ(db().officeReadingDayMean(kiss, QDate(2025, 8, 21))->count, 2);
    // After deleting the first reading only the second remains, so its values are the means
    // unchanged, and an empty cursor gives no means at all.
    deleteOfficeReading(db(), key);
    EXPECT_EQ(officeReadingMeans(db().officeReadings(kiss)), (OfficeReadingValues{140, 90, 73}));
    EXPECT_EQ(officeReadingMeans(Cursor()), std::nullopt);
}

TEST_P(ClinicalRecordsTest, SearchFindsTheFirstCaseSensitivePrefixInListOrder) {
    const int a = physician(QStringLiteral("Arany"));
    // Identification numbers 222, 111 and 123 make the number order Kovács, kis, Kiss, unlike the
    // name order.
    patient(a, QStringLiteral("Kiss"), QStringLiteral("222"));
    patient(a, QStringLiteral("Kovács"), QStringLiteral("111"));
    patient(a, QStringLiteral("kis"), QStringLiteral("123"));
    const Cursor byName = db().patientList(a, PatientScope::OwnPatients, PatientOrder::ByName);
    // As people read them: "kis" beside "Kiss", not after every capital.
    EXPECT_EQ(familyNames(byName), (QStringList{QStringLiteral("kis"), QStringLiteral("Kiss"),
                                                QStringLiteral("Kovács")}));
    // findPatient returns the row index of the first match in list order: "Kis" skips "kis" at 0
    // and hits "Kiss" at 1, and no match gives -1.
    EXPECT_EQ(findPatient(byName, QStringLiteral("Ko"), PatientSearchBy::Name), 2);
    EXPECT_EQ(findPatient(byName, QStringLiteral("Kis"), PatientSearchBy::Name), 1);
    EXPECT_EQ(findPatient(byName, QStringLiteral("kis"), PatientSearchBy::Name), 0);
    EXPECT_EQ(findPatient(byName, QStringLiteral("Sz"), PatientSearchBy::Name), -1);
    const Cursor byNumber =
        db().patientList(a, PatientScope::OwnPatients, PatientOrder::ByIdentificationNumber);
    // In number order 111, 123, 222, the prefix "12" first matches 123 at index 1.
    EXPECT_EQ(findPatient(byNumber, QStringLiteral("12"), PatientSearchBy::IdentificationNumber),
              1);
}

TEST_P(ClinicalRecordsTest, ListsSortWithTheCollationOfTheProgramsLanguage) {
    struct Case {
        const char* languageFile;
        QStringList names; // stored in this order
        QStringList sorted;
    };
    // Stored in a mixed order so that neither insertion order nor plain code-point order can
    // produce the expected lists.
    const QStringList hungarianNames = {
        QStringLiteral("Balogh"), QStringLiteral("Nagy"),      QStringLiteral("Zoltán"),
        QStringLiteral("kovács"), QStringLiteral("Ábrahám"),   QStringLiteral("Élő"),
        QStringLiteral("Kovács"), QStringLiteral("Csizmadia"), QStringLiteral("Czakó")};
    const QStringList czechNames = {QStringLiteral("Šimek"), QStringLiteral("Chalupa"),
                                    QStringLiteral("Svoboda"), QStringLiteral("Hruška"),
                                    QStringLiteral("Cibulka")};
    const Case cases[] = {
        {"Eng.msg",
         hungarianNames,
         {QStringLiteral("Ábrahám"), QStringLiteral("Balogh"), QStringLiteral("Csizmadia"),
          QStringLiteral("Czakó"), QStringLiteral("Élő"), QStringLiteral("kovács"),
          QStringLiteral("Kovács"), QStringLiteral("Nagy"), QStringLiteral("Zoltán")}},
        // Hungarian: "Cs" is a letter of its own, after every other "C".
        {"Hun.msg",
         hungarianNames,
         {QStringLiteral("Ábrahám"), QStringLiteral("Balogh"), QStringLiteral("Czakó"),
          QStringLiteral("Csizmadia"), QStringLiteral("Élő"), QStringLiteral("kovács"),
          QStringLiteral("Kovács"), QStringLiteral("Nagy"), QStringLiteral("Zoltán")}},
        // Czech: "Ch" after "H", "Š" after "S".
        {"Cze.msg",
         czechNames,
         {QStringLiteral("Cibulka"), QStringLiteral("Hruška"), QStringLiteral("Chalupa"),
          QStringLiteral("Svoboda"), QStringLiteral("Šimek")}},
    };
    // Each case switches the language file in the selection, then adds physicians whose given name
    // is that file's name, so filtering on the given name keeps earlier cases' physicians out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languageFile);
        CurrentSelection s = db().selection();
        s.lastLanguageDrv = QLatin1String(c.languageFile);
        db().postSelection(s);
        // Gives each case its own physician for the patients; its given name "Éva" keeps it out of
        // the filtered physician list.
        const int own = physician(QStringLiteral("Saját ") + QLatin1String(c.languageFile));
        for (const QString& name : c.names) {
            post("VizsOrv", {{QStringLiteral("VezetekNev"), name},
                             {QStringLiteral("KeresztNev"), QLatin1String(c.languageFile)}});
            patient(own, name);
        }
        QStringList physicians;
        for (const Row& row : db().physicianList()) {
            if (row.text(u"KeresztNev") == QLatin1String(c.languageFile))
                physicians << row.text(u"VezetekNev");
        }
        // Physicians and patients must come back in the same collated order, including "kovács"
        // before "Kovács".
        EXPECT_EQ(physicians, c.sorted);
        EXPECT_EQ(
            familyNames(db().patientList(own, PatientScope::OwnPatients, PatientOrder::ByName)),
            c.sorted);
    }
}

// Runs every test of the fixture once per database engine.
DIURNA_ON_BOTH_BACKENDS(ClinicalRecordsTest);

} // namespace
} // namespace diurna::test
