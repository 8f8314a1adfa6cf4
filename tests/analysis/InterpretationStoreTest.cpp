// The interpretation of stored examinations on both engines: what the schedule expected over
// the recording, which rows count, the patient's office readings around the examination and the
// medication list, and the side-by-side table of a patient's examinations.

#include "AnalysisStoreTest.h"
#include "analysis/EventCode.h"
#include "analysis/ExaminationComparison.h"
#include "analysis/InterpretationReader.h"
#include "database/DayCount.h"
#include "frame/WallClock.h"

namespace diurna::test {
namespace {

class InterpretationStoreTest : public AnalysisStoreTest {
  protected:
    Interpretation interpreted(Guideline guideline = Guideline::Esh2023) {
        auto result = interpretExamination(db(), exam, guideline);
        EXPECT_TRUE(result) << (result ? std::string() : result.error().toStdString());
        return result ? *result : Interpretation{};
    }
    int patientOf(int vizsAz) { return db().locateKey(u"Vizsgalat", vizsAz)->integer(u"BetegAz"); }
    void officeReading(const QDate& day, int sys, int dia) {
        post("rendintvernyomas",
             {{QStringLiteral("BetegAzon"), patientOf(exam)},
              {QStringLiteral("MeresDatuma"), toDayCount(wallClock(day))},
              {QStringLiteral("MeresIdeje"), toDayCount(wallClock(kDayCountOrigin, QTime(10, 30)))},
              {QStringLiteral("Systole"), sys},
              {QStringLiteral("Diastole"), dia},
              {QStringLiteral("Pulzus"), 70}});
    }
};

TEST_P(InterpretationStoreTest,
       TheScheduleExpectsReadingsOverTheRecordingAndOnlyScheduledOnesCount) {
    // The 15-minute awake schedule from 09:00; the monitor tried until 11:00.
    build().measurement(august(20, 9, 0), 130, 80, 70);
    build().measurement(august(20, 9, 15), 134, 82, 72);
    build().eventRow(august(20, 9, 30), EventCode::FailedAutomatic, 31);
    build().measurement(august(20, 9, 45), 128, 78, 70);
    build().measurement(august(20, 9, 50), 200, 120, 99, {EventCode::Manual});
    build().eventRow(august(20, 9, 55), EventCode::PatientEvent);
    RowKind invalid;
    invalid.valid = false;
    build().measurement(august(20, 10, 0), 210, 120, 99, invalid);
    build().eventRow(august(20, 11, 0), EventCode::FailedAttempt);

    const Interpretation r = interpreted();
    EXPECT_EQ(r.examination, exam);
    EXPECT_EQ(r.quality.expected, 9); // 09:00 to 11:00 every 15 minutes
    EXPECT_EQ(r.quality.valid, 3);
    EXPECT_NEAR(*r.quality.validShare, 100.0 / 3, 1e-9);
    EXPECT_DOUBLE_EQ(*r.twentyFourHours.sys, (130 + 134 + 128) / 3.0);
    EXPECT_NEAR(*r.hoursAwake, 2, 1e-6);
    EXPECT_NEAR(*r.hoursAsleep, 0, 1e-6);

    // Without a stored schedule the readings attempted are what was expected: three automatic
    // ones, the invalid one, the failed one and the failed attempt's mark.
    db().removeWhere(u"VizsDay", {{QStringLiteral("VizsAz"), exam}});
    EXPECT_EQ(interpreted().quality.expected, 6);
}

TEST_P(InterpretationStoreTest, TheDayPeriodsDecideAwakeAndAsleep) {
    // The stored flags say awake, the switch table says 23:00 is asleep.
    build().measurement(august(20, 21, 0), 140, 90, 70);
    build().measurement(august(20, 23, 0), 112, 70, 60);
    for (const Row& row : db().measurements(exam)) {
        Row changed = row;
        changed.setFlag(u"Ebren", true);
        db().post(changed);
    }
    const Interpretation r = interpreted();
    EXPECT_EQ(r.quality.awakeValid, 1);
    EXPECT_EQ(r.quality.asleepValid, 1);
    EXPECT_DOUBLE_EQ(*r.dippingRatio.sys, 112.0 / 140);
    EXPECT_EQ(r.dippingClass, DippingClass::ExtremeDipper);
}

TEST_P(InterpretationStoreTest, OfficeReadingsFromAMonthBeforeToTheEndAndTheMedicationList) {
    build().measurement(august(20, 10, 0), 128, 80, 70);
    build().measurement(august(21, 9, 0), 128, 80, 70);
    officeReading(QDate(2025, 7, 20), 190, 120); // 31 days before the start
    officeReading(QDate(2025, 7, 21), 150, 85);
    officeReading(QDate(2025, 8, 21), 146, 88); // the day the examination ends
    officeReading(QDate(2025, 8, 22), 90, 60);  // after it
    Interpretation r = interpreted();
    EXPECT_EQ(r.office.readings, 2);
    EXPECT_DOUBLE_EQ(*r.office.sys, 148);
    EXPECT_DOUBLE_EQ(*r.office.dia, 86.5);
    EXPECT_FALSE(r.office.treated);
    EXPECT_EQ(r.hypertension.officeIsolatedSystolic, true);

    const Row drug =
        post("gyogyszer", {{QStringLiteral("Gyogysznev"), QStringLiteral("RAMIPRIL")}});
    post("betegdozis", {{QStringLiteral("BetegAz"), patientOf(exam)},
                        {QStringLiteral("GyogyszAzon"), drug.key()},
                        {QStringLiteral("Hanyszor"), 1},
                        {QStringLiteral("Dozis"), QStringLiteral("5 mg")}});
    EXPECT_TRUE(interpreted().office.treated);
}

TEST_P(InterpretationStoreTest, ThePatientsExaminationsSideBySideOldestFirst) {
    build().measurement(august(20, 10, 0), 140, 90, 70);
    build().measurement(august(20, 23, 0), 120, 70, 60);
    const int patient = patientOf(exam);
    // Stored later, started earlier.
    const int earlier = build().examination(doctor, patient, august(10, 9));
    build().measurement(august(10, 10, 0), 130, 80, 70);
    build().measurement(august(10, 23, 0), 125, 75, 60);

    const auto rows = compareExaminations(db(), patient, Guideline::Esh2023);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].vizsAz, earlier);
    EXPECT_EQ((*rows)[1].vizsAz, exam);
    EXPECT_DOUBLE_EQ((*rows)[0].start, toDayCount(august(10, 9)));
    EXPECT_DOUBLE_EQ(*(*rows)[1].dippingRatio.sys, 120.0 / 140);
    EXPECT_EQ((*rows)[1].dippingClass, DippingClass::Dipper);
    EXPECT_EQ((*rows)[1].guidelineClass, AmbulatoryClass::Hypertension);
    EXPECT_EQ((*rows)[0].dippingClass, DippingClass::NonDipper);
    EXPECT_FALSE((*rows)[0].quality.sufficient);

    const int lonely = build().patient(doctor, QStringLiteral("Nagy"));
    ASSERT_TRUE(compareExaminations(db(), lonely, Guideline::Esh2023));
    EXPECT_TRUE(compareExaminations(db(), lonely, Guideline::Esh2023)->empty());
    EXPECT_FALSE(compareExaminations(db(), lonely + 100, Guideline::Esh2023));
    EXPECT_FALSE(interpretExamination(db(), exam + 100, Guideline::Esh2023));
}

DIURNA_ON_BOTH_BACKENDS(InterpretationStoreTest);

} // namespace
} // namespace diurna::test
