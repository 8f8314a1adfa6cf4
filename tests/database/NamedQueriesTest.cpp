/*
 * Checks the data module's named queries on both backends. Rows go straight into the tables
 * through the fixture's post helper, and each query's result is compared against them. The queries
 * cover the measurements of an examination and their series and event subsets, and patient lists
 * by physician in two orders. They also cover a patient's medication joined with the drug name,
 * the daily mean of office readings, and an examination opened together with its physician,
 * patient and protocol rows.
 */
#include "DatabaseTest.h"
#include "database/DayCount.h"
#include "frame/WallClock.h"

namespace diurna::test {
namespace {

class NamedQueriesTest : public DatabaseTest {};

// The rows are posted out of time order, so the expected lists prove that the results are sorted
// by MeresIdo and not by MeresSzam.
TEST_P(NamedQueriesTest, MeasurementsOfAnExaminationForListSeriesAndEvents) {
    const QDateTime start = wallClock(QDate(2025, 8, 20), QTime(21, 0));
    // kind, minutes after start, valid
    const std::tuple<int, int, bool> rows[] = {{0, 30, true}, {2, 10, true},  {1, 20, false},
                                               {3, 40, true}, {2, 50, false}, {0, 0, true}};
    int number = 0;
    for (const auto& [kind, minutes, valid] : rows) {
        post("MerErtek", {{QStringLiteral("VizsAz"), 8},
                          {QStringLiteral("MeresSzam"), ++number},
                          {QStringLiteral("MeresIdo"), start.addSecs(minutes * 60)},
                          {QStringLiteral("Esemeny"), kind},
                          {QStringLiteral("Ervenyes"), valid}});
    }
    // This row has no MeresIdo and belongs to examination 9; no list for examination 8 may contain
    // it.
    post("MerErtek", {{QStringLiteral("VizsAz"), 9}, {QStringLiteral("Esemeny"), 0}});

    auto minutesOf = [&](const Cursor& cursor) {
        std::vector<qint64> minutes;
        for (const Row& row : cursor)
            minutes.push_back(start.secsTo(row.dateTime(u"MeresIdo")) / 60);
        return minutes;
    };
    // Here kinds 0 and 1 make up the series, kind 2 the events, and kind 3 falls in neither.
    EXPECT_EQ(minutesOf(db().measurements(8)), (std::vector<qint64>{0, 10, 20, 30, 40, 50}));
    // Automatic and manual measurements, valid or not.
    EXPECT_EQ(minutesOf(db().seriesMeasurements(8)), (std::vector<qint64>{0, 20, 30}));
    // Patient events that are still valid.
    EXPECT_EQ(minutesOf(db().patientEvents(8)), (std::vector<qint64>{10}));
}

// Physician 1's list holds two patients. The other list holds both physician 2's patient and the
// patient with no VizsOrvAz, so a missing physician counts as someone else's.
TEST_P(NamedQueriesTest, PatientListsOfOneOrOfTheOtherPhysicians) {
    post("Beteg", {{QStringLiteral("VizsOrvAz"), 1},
                   {QStringLiteral("VezetekNev"), QStringLiteral("Zöld")},
                   {QStringLiteral("Tajszam"), QStringLiteral("111")}});
    post("Beteg", {{QStringLiteral("VizsOrvAz"), 1},
                   {QStringLiteral("VezetekNev"), QStringLiteral("Arany")},
                   {QStringLiteral("Tajszam"), QStringLiteral("999")}});
    post("Beteg", {{QStringLiteral("VizsOrvAz"), 2},
                   {QStringLiteral("VezetekNev"), QStringLiteral("Fehér")}});
    post("Beteg", {{QStringLiteral("VezetekNev"), QStringLiteral("Senkié")}});

    auto names = [](const Cursor& cursor) {
        QStringList list;
        for (const Row& row : cursor)
            list << row.text(u"VezetekNev");
        return list;
    };
    EXPECT_EQ(names(db().patientList(1, PatientScope::OwnPatients, PatientOrder::ByName)),
              (QStringList{QStringLiteral("Arany"), QStringLiteral("Zöld")}));
    // Ordering by Tajszam puts "111" before "999", the reverse of the name order.
    EXPECT_EQ(
        names(db().patientList(1, PatientScope::OwnPatients, PatientOrder::ByIdentificationNumber)),
        (QStringList{QStringLiteral("Zöld"), QStringLiteral("Arany")}));
    EXPECT_EQ(
        names(db().patientList(1, PatientScope::OtherPhysiciansPatients, PatientOrder::ByName)),
        (QStringList{QStringLiteral("Fehér"), QStringLiteral("Senkié")}));
    const Row first =
        db().patientList(1, PatientScope::OwnPatients, PatientOrder::ByName).rows().front();
    // The list rows must carry these columns, BetegAz among them.
    for (const char* column : {"VezetekNev", "KeresztNev", "Lakcim", "Tajszam", "BetegAz"})
        EXPECT_TRUE(first.has(QString::fromLatin1(column))) << column;
}

TEST_P(NamedQueriesTest, MedicationByDrugNameAndTheDayMeanOfOfficeReadings) {
    const int beta =
        post("gyogyszer", {{QStringLiteral("Gyogysznev"), QStringLiteral("BISOPROLOL")}}).key();
    const int ace =
        post("gyogyszer", {{QStringLiteral("Gyogysznev"), QStringLiteral("ACE")}}).key();
    post("betegdozis", {{QStringLiteral("BetegAz"), 3},
                        {QStringLiteral("GyogyszAzon"), beta},
                        {QStringLiteral("Hanyszor"), 1},
                        {QStringLiteral("Dozis"), QStringLiteral("5 mg")}});
    post("betegdozis", {{QStringLiteral("BetegAz"), 3},
                        {QStringLiteral("GyogyszAzon"), ace},
                        {QStringLiteral("Hanyszor"), 2},
                        {QStringLiteral("Dozis"), QStringLiteral("10 mg")}});
    post("betegdozis", {{QStringLiteral("BetegAz"), 4}, {QStringLiteral("GyogyszAzon"), ace}});
    // Patient 4's dose row is excluded. The rows come sorted by Gyogysznev, so ACE comes before
    // BISOPROLOL even though it was posted later.
    const Cursor medication = db().medication(3);
    ASSERT_EQ(medication.count(), 2);
    EXPECT_EQ(medication.rows()[0].text(u"Gyogysznev"), QStringLiteral("ACE"));
    EXPECT_EQ(medication.rows()[0].integer(u"Hanyszor"), 2);
    EXPECT_EQ(medication.rows()[1].text(u"Dozis"), QStringLiteral("5 mg"));
    EXPECT_EQ(medication.rows()[1].integer(u"GyogyszAzon"), beta);

    const QDate day(2025, 9, 1);
    for (const auto& [sys, dia] : {std::pair{130, 80}, std::pair{141, 91}}) {
        post("rendintvernyomas", {{QStringLiteral("BetegAzon"), 3},
                                  {QStringLiteral("MeresDatuma"), day},
                                  {QStringLiteral("Systole"), sys},
                                  {QStringLiteral("Diastole"), dia},
                                  {QStringLiteral("Pulzus"), 70}});
    }
    // Worked example: (130 + 141) / 2 = 135.5 and (80 + 91) / 2 = 85.5. A day without readings
    // gives an empty result rather than zeros.
    const auto mean = db().officeReadingDayMean(3, day);
    ASSERT_TRUE(mean);
    EXPECT_DOUBLE_EQ(mean->systole, 135.5);
    EXPECT_DOUBLE_EQ(mean->diastole, 85.5);
    EXPECT_EQ(mean->count, 2);
    EXPECT_FALSE(db().officeReadingDayMean(3, day.addDays(1)));
}

TEST_P(NamedQueriesTest, TheOpenedExaminationComesWithPhysicianPatientAndProtocol) {
    const int physician =
        post("VizsOrv", {{QStringLiteral("VezetekNev"), QStringLiteral("Szabó")}}).key();
    const int patient = post("Beteg", {{QStringLiteral("VizsOrvAz"), physician},
                                       {QStringLiteral("VezetekNev"), QStringLiteral("Kovács")}})
                            .key();
    const int examination = post("Vizsgalat", {{QStringLiteral("VizsOrvAz"), physician},
                                               {QStringLiteral("BetegAz"), patient},
                                               {QStringLiteral("MuszTipus"), QStringLiteral("D")},
                                               {QStringLiteral("VizsNev"), 3}})
                                .key();
    // Matching the physician, the patient and VizsNev 3 is not enough: nothing is found until a
    // VizsDay row exists for the examination.
    EXPECT_FALSE(db().examinationDetails(physician, patient, 3));
    post("VizsDay", {{QStringLiteral("VizsAz"), examination}, {QStringLiteral("VisIdo"), 24}});
    const auto details = db().examinationDetails(physician, patient, 3);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->examination.key(), examination);
    EXPECT_EQ(details->physician.text(u"VezetekNev"), QStringLiteral("Szabó"));
    EXPECT_EQ(details->patient.text(u"VezetekNev"), QStringLiteral("Kovács"));
    EXPECT_EQ(details->protocol.integer(u"VisIdo"), 24);
    // examinationList also filters on MuszTipus, so the same pair with "M" finds nothing.
    EXPECT_EQ(db().examinationList(physician, patient, QStringLiteral("D")).count(), 1);
    EXPECT_EQ(db().examinationList(physician, patient, QStringLiteral("M")).count(), 0);
}

DIURNA_ON_BOTH_BACKENDS(NamedQueriesTest);

} // namespace
} // namespace diurna::test
