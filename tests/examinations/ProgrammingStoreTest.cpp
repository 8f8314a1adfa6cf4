// What a Send writes and removes, on SQLite and on PostgreSQL: presets and period times on first
// use, the numbering, the reserved row and its locks, the stored examination and the clean-up
// after a failed transfer.

#include "examinations/ProgrammingStore.h"

#include "DatabaseTest.h"
#include "database/DayCount.h"
#include "examinations/DayPeriodSwitches.h"
#include "examinations/ExaminationReservation.h"
#include "examinations/PeriodTimes.h"
#include "examinations/PresetStore.h"
#include "examinations/ReservationLocks.h"
#include "examinations/WallClockStamp.h"
#include "frame/WallClock.h"

#include <QThread>

using namespace diurna;
using namespace diurna::test;

namespace {

// Runs on both backends through the macro at the end. Every test starts with one physician, one
// patient linked to that physician, and a lock set made for this connection.
class ProgrammingStoreTest : public DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // When the base skipped or failed, db() is not usable, so no rows or locks are created.
        if (IsSkipped() || HasFatalFailure())
            return;
        physician = post("VizsOrv", {{"VezetekNev", QStringLiteral("Szabó")},
                                     {"KeresztNev", QStringLiteral("Éva")},
                                     {"Pecsetszam", QStringLiteral("1")}})
                        .key();
        patient = post("Beteg", {{"VizsOrvAz", physician},
                                 {"VezetekNev", QStringLiteral("Kiss")},
                                 {"KeresztNev", QStringLiteral("Anna")}})
                      .key();
        locks = reservationLocksFor(db());
    }
    void TearDown() override {
        // The locks are dropped before the base class's teardown runs.
        locks.reset();
        DatabaseTest::TearDown();
    }

    // std::get throws if the variant holds a SendRefusal, so a refused reservation ends the test
    // after the EXPECT has recorded why.
    Reservation reserve() {
        auto reserved = reserveExamination(db(), *locks, physician, patient);
        EXPECT_TRUE(std::holds_alternative<Reservation>(reserved));
        return std::get<Reservation>(reserved);
    }
    // A Send that succeeded: reserved, stored, its lock let go.
    int program(const MeasurementPlan& plan) {
        const Reservation reservation = reserve();
        storeProgrammedExamination(db(), reservation, plan, preset(), at(2025, 8, 20, 21, 45));
        locks->release(reservation.vizsAz);
        return reservation.vizsAz;
    }
    // The first call for a physician creates the standard presets; the first of them is "15/30
    // (24h)" with remark "Standard 1".
    Preset preset() { return ensurePresets(db(), physician).front(); }
    static QDateTime at(int y, int mo, int d, int h, int mi) {
        return wallClock(QDate(y, mo, d), QTime(h, mi));
    }
    static MeasurementPlan plan(DayTime awake = {6, 0}, DayTime asleep = {22, 0}) {
        MeasurementPlan p;
        p.start = minuteStamp(2025, 8, 20, 21, 50);
        p.awakeStart = awake;
        p.asleepStart = asleep;
        return p;
    }
    // The tests use "L" for a programmed examination, "F" for a downloaded one and "Z" for a
    // closed one.
    QString state(int vizsAz) { return db().locateKey(u"Vizsgalat", vizsAz)->text(u"VizsTipus"); }
    void setState(int vizsAz, const char* letter) {
        Row row = *db().locateKey(u"Vizsgalat", vizsAz);
        row.setText(u"VizsTipus", QLatin1String(letter));
        db().post(row);
    }
    // The examination row, its protocol row and its day periods together; 0 means all of them were
    // removed.
    int rowsOf(int vizsAz) {
        const QVariant key = vizsAz;
        return db().count(u"Vizsgalat", {{"VizsAz", key}}) +
               db().count(u"VizsDay", {{"VizsAz", key}}) +
               db().count(u"Napszak", {{"VizsAz", key}});
    }

    int physician = -1;
    int patient = -1;
    std::unique_ptr<ReservationLocks> locks;
};

} // namespace

TEST_P(ProgrammingStoreTest, AFirstProtocolSetUpCreatesPresetsAndPeriodTimesOnce) {
    const std::vector<Preset> presets = ensurePresets(db(), physician);
    ASSERT_EQ(presets.size(), 4u);
    QStringList names;
    for (const Preset& p : presets)
        names << p.name + QLatin1Char(' ') + p.remark;
    EXPECT_EQ(names, (QStringList{"15/30 (24h) Standard 1", "10/30 (24h) Standard 2",
                                  "30/60/15 (24h) Standard 3", "20/40/15 (24h) Standard 4"}));
    EXPECT_EQ(ensurePresets(db(), physician), presets);
    // A second call returns the same presets and adds no more Period rows.
    EXPECT_EQ(db().count(u"Period"), 4);

    const PeriodTimes times = periodTimesOf(db(), patient);
    EXPECT_EQ(times, PeriodTimes{});
    EXPECT_EQ(times.awakeStart, (DayTime{6, 0}));
    EXPECT_EQ(times.asleepStart, (DayTime{22, 0}));
    EXPECT_EQ(times.specialStart, (DayTime{6, 0}));
    EXPECT_EQ(times.specialEnd, (DayTime{10, 0}));
    // Reading the period times wrote one MerTerv row with the defaults. The reopen below checks
    // that they are read back the same on a new connection.
    EXPECT_EQ(db().count(u"MerTerv"), 1);
    reopen();
    EXPECT_EQ(periodTimesOf(db(), patient), PeriodTimes{});
    // With last number 0, the next examination gets number 1.
    EXPECT_EQ(numberNextExamination(db(), physician, patient, 0).number, 1);
}

TEST_P(ProgrammingStoreTest, PresetsAreStoredWithTheirNameAndRemoved) {
    Preset own;
    own.orvAz = physician;
    own.remark = QStringLiteral("Éjszakai");
    own.awakeInterval = 20;
    own.asleepInterval = 60;
    own.specialInterval = 10;
    own.hours = 48;
    // storePreset sets perAz and derives the name from the intervals and the hours,
    // awake/asleep/special (hours). A special interval of 0 drops the third part and stores
    // SpecInter as NULL.
    storePreset(db(), own);
    EXPECT_EQ(own.name, QStringLiteral("20/60/10 (48h)"));
    EXPECT_EQ(presetByKey(db(), own.perAz), own);
    own.specialInterval = 0;
    storePreset(db(), own);
    EXPECT_EQ(presetByKey(db(), own.perAz)->name, QStringLiteral("20/60 (48h)"));
    EXPECT_TRUE(db().locateKey(u"Period", own.perAz)->isNull(u"SpecInter"));
    // A physician with a preset of their own gets no standard ones.
    EXPECT_EQ(ensurePresets(db(), physician).size(), 1u);
    removePreset(db(), own.perAz);
    EXPECT_FALSE(presetByKey(db(), own.perAz));
}

TEST_P(ProgrammingStoreTest, TheStoredExaminationWithItsProtocolDayPeriodsAndPeriodTimes) {
    MeasurementPlan special = plan({7, 0}, {23, 0});
    special.specialOn = true;
    special.specialStart = {8, 0};
    special.specialEnd = {9, 30};
    special.specialInterval = 10;
    const int vizsAz = program(special);

    const Row exam = *db().locateKey(u"Vizsgalat", vizsAz);
    EXPECT_EQ(exam.integer(u"VizsNev"), 1);
    EXPECT_EQ(exam.text(u"VizsTipus"), QStringLiteral("L"));
    EXPECT_EQ(exam.text(u"MuszTipus"), QStringLiteral("D"));
    EXPECT_EQ(exam.integer(u"BetegAz"), patient);
    EXPECT_EQ(exam.integer(u"VizsOrvAz"), physician);
    EXPECT_EQ(exam.integer(u"MerTervAz"), preset().perAz);
    EXPECT_EQ(exam.integer(u"LastMerSzam"), 0);
    EXPECT_DOUBLE_EQ(exam.dayCount(u"StartIdo"), toDayCount(at(2025, 8, 20, 21, 50)));
    EXPECT_DOUBLE_EQ(exam.dayCount(u"FelProgIdo"), toDayCount(at(2025, 8, 20, 21, 45)));
    EXPECT_TRUE(exam.isNull(u"LekerdIdo"));

    const Row protocol = *db().locateKey(u"VizsDay", vizsAz);
    // Here the name and remark are joined with a comma, unlike the space used when the preset list
    // is read above.
    EXPECT_EQ(protocol.text(u"MerTervNev"), QStringLiteral("15/30 (24h), Standard 1"));
    EXPECT_EQ(dayTimeOfDayCount(protocol.dayCount(u"AktKez")), (DayTime{7, 0}));
    EXPECT_EQ(dayTimeOfDayCount(protocol.dayCount(u"PaszKez")), (DayTime{23, 0}));
    EXPECT_EQ(dayTimeOfDayCount(protocol.dayCount(u"SpecKez")), (DayTime{8, 0}));
    EXPECT_EQ(dayTimeOfDayCount(protocol.dayCount(u"SpecVeg")), (DayTime{9, 30}));
    EXPECT_EQ(protocol.integer(u"AktInter"), 15);
    EXPECT_EQ(protocol.integer(u"PaszInter"), 30);
    EXPECT_EQ(protocol.integer(u"SpecInter"), 10);
    EXPECT_EQ(protocol.integer(u"VisIdo"), 24);

    // The day-period rows must match, in order and as (day count, event) pairs, the switches
    // computed from the start date and the plan's awake and asleep starts.
    QList<std::pair<double, int>> stored, expected;
    for (const Row& row : db().dayPeriods(vizsAz))
        stored.append({row.dayCount(u"MeresIdo"), row.integer(u"Esemeny")});
    for (const DayPeriodSwitch& s : initialDayPeriods(QDate(2025, 8, 20), {7, 0}, {23, 0}))
        expected.append({toDayCount(s.time), s.event});
    EXPECT_EQ(stored, expected);

    // The patient's times now carry the plan's day periods, its special window and 1 as the last
    // number.
    EXPECT_EQ(periodTimesOf(db(), patient), (PeriodTimes{{7, 0}, {23, 0}, {8, 0}, {9, 30}, 1}));
}

TEST_P(ProgrammingStoreTest, AnAsleepStartAfterMidnightIsStoredOnTheNextDay) {
    const int vizsAz = program(plan({7, 0}, {1, 0}));
    QList<double> asleep;
    for (const Row& row : db().dayPeriods(vizsAz))
        if (row.integer(u"Esemeny") == kAsleepStarts)
            asleep << row.dayCount(u"MeresIdo");
    // 01:00 comes after midnight, so each asleep start lands on the following calendar day: the
    // 21st, 22nd and 23rd.
    EXPECT_EQ(asleep,
              (QList<double>{toDayCount(at(2025, 8, 21, 1, 0)), toDayCount(at(2025, 8, 22, 1, 0)),
                             toDayCount(at(2025, 8, 23, 1, 0))}));
    // Without a special period the patient's special times stay as they were.
    const PeriodTimes times = periodTimesOf(db(), patient);
    EXPECT_EQ(times.asleepStart, (DayTime{1, 0}));
    EXPECT_EQ(times.specialStart, (DayTime{6, 0}));
    EXPECT_EQ(times.specialEnd, (DayTime{10, 0}));
    // With the special window off, the patient's stored special times stay at 06:00–10:00 and the
    // protocol's SpecInter is NULL.
    EXPECT_TRUE(db().locateKey(u"VizsDay", vizsAz)->isNull(u"SpecInter"));
}

TEST_P(ProgrammingStoreTest, NumberingReplacesAProgrammedExaminationAndClosesADownloadedOne) {
    const int first = program(plan());
    // Programming again before any download takes the same number and leaves one examination.
    EXPECT_EQ(numberNextExamination(db(), physician, patient, 1),
              (ExaminationNumbering{1, first, true, false}));
    const int again = program(plan());
    EXPECT_EQ(rowsOf(first), 0);
    EXPECT_EQ(db().count(u"Vizsgalat"), 1);
    EXPECT_EQ(db().locateKey(u"Vizsgalat", again)->integer(u"VizsNev"), 1);

    // Downloaded: the next one is number 2 and closes it.
    setState(again, "F");
    // Downloaded ("F"): the number moves to 2 and the last flag is set, so storing the next one
    // closes the previous one ("Z").
    EXPECT_EQ(numberNextExamination(db(), physician, patient, 1),
              (ExaminationNumbering{2, again, false, true}));
    const int second = program(plan());
    EXPECT_EQ(state(again), QStringLiteral("Z"));
    EXPECT_EQ(db().locateKey(u"Vizsgalat", second)->integer(u"VizsNev"), 2);
    EXPECT_EQ(periodTimesOf(db(), patient).lastNumber, 2);

    // Closed: the number moves on, nothing else changes.
    setState(second, "Z");
    // Already closed: the number still moves on, but neither flag is set.
    EXPECT_EQ(numberNextExamination(db(), physician, patient, 2),
              (ExaminationNumbering{3, second, false, false}));
    // Another physician's examination with the number is not this one's.
    const int other = post("VizsOrv", {{"VezetekNev", QStringLiteral("Arany")}}).key();
    // No examination of this physician carries the number, so the previous key is -1.
    EXPECT_EQ(numberNextExamination(db(), other, patient, 2),
              (ExaminationNumbering{3, -1, false, false}));
}

TEST_P(ProgrammingStoreTest, AFailedTransferLeavesNothingAndClosesWhatTheMonitorLost) {
    const int previous = program(plan());
    // The memory test failed: the monitor still holds the previous examination.
    Reservation untouched = reserve();
    EXPECT_TRUE(untouched.numbering.replace);
    // false: the monitor's memory was not overwritten, so only the reserved rows go and the
    // previous examination stays programmed.
    abandonReservation(db(), untouched, false);
    locks->release(untouched.vizsAz);
    EXPECT_EQ(rowsOf(untouched.vizsAz), 0);
    EXPECT_EQ(state(previous), QStringLiteral("L"));

    // The transfer failed after the memory was written: the previous examination is closed.
    Reservation overwritten = reserve();
    // true: the memory was overwritten, so the reserved rows go and the previous examination is
    // closed. The last number stays 1, because neither reservation was stored.
    abandonReservation(db(), overwritten, true);
    locks->release(overwritten.vizsAz);
    EXPECT_EQ(rowsOf(overwritten.vizsAz), 0);
    EXPECT_EQ(state(previous), QStringLiteral("Z"));
    EXPECT_EQ(db().count(u"Vizsgalat"), 1);
    EXPECT_EQ(periodTimesOf(db(), patient).lastNumber, 1);
}

TEST_P(ProgrammingStoreTest, AReservationIsNoExaminationUntilItIsStored) {
    program(plan());
    const Reservation reservation = reserve();
    EXPECT_EQ(reservation.numbering.number, 1);
    // The reserved row is not listed, and a fresh numbering picks the same previous examination,
    // so the reservation is not taken as the previous one.
    EXPECT_EQ(db().examinationList(physician, patient, QStringLiteral("D")).count(), 1);
    EXPECT_EQ(numberNextExamination(db(), physician, patient, 1).previousKey,
              reservation.numbering.previousKey);
    locks->release(reservation.vizsAz);
}

TEST_P(ProgrammingStoreTest, OnlyReservationsNobodyHoldsAreLeftovers) {
    // Another program (its own locks, its own connection) is in the middle of a Send.
    std::unique_ptr<TDMVesp> otherProgram = openModule();
    ASSERT_TRUE(otherProgram);
    auto otherLocks = reservationLocksFor(*otherProgram);
    auto running = reserveExamination(*otherProgram, *otherLocks, physician, patient);
    ASSERT_TRUE(std::holds_alternative<Reservation>(running));
    const int runningKey = std::get<Reservation>(running).vizsAz;

    // While the other connection holds its lock, its reservation is not a leftover: nothing is
    // removed and this connection's Send is refused.
    EXPECT_EQ(removeLeftoverReservations(db(), *locks), 0);
    EXPECT_EQ(db().count(u"Vizsgalat", {{"VizsAz", runningKey}}), 1);
    auto refused = reserveExamination(db(), *locks, physician, patient);
    ASSERT_TRUE(std::holds_alternative<SendRefusal>(refused));
    EXPECT_EQ(std::get<SendRefusal>(refused), SendRefusal::AnotherSendRunning);

    // The other program is killed during its transfer: its reservation is a leftover, removed
    // by the next Send for the patient, which takes the number.
    otherLocks.reset();
    otherProgram.reset();
    // The server lets go of a closed session's locks a moment after the client has gone.
    for (int i = 0; i < 500 && locks->held(runningKey); ++i)
        QThread::msleep(10);
    const Reservation next = reserve();
    EXPECT_EQ(db().count(u"Vizsgalat", {{"VizsAz", runningKey}}), 0);
    // The leftover was never stored, so the new reservation takes number 1 again.
    EXPECT_EQ(next.numbering.number, 1);
    locks->release(next.vizsAz);
    // ... or by the next start.
    EXPECT_EQ(removeLeftoverReservations(db(), *locks), 1);
    EXPECT_EQ(db().count(u"Vizsgalat"), 0);
}

TEST_P(ProgrammingStoreTest, UnknownPatientsAndPhysiciansAreRefused) {
    // A key 100 above an existing one is assumed to be absent. std::get throws if a Reservation
    // came back instead of a refusal.
    auto noPatient = reserveExamination(db(), *locks, physician, patient + 100);
    EXPECT_EQ(std::get<SendRefusal>(noPatient), SendRefusal::UnknownPatient);
    auto noPhysician = reserveExamination(db(), *locks, physician + 100, patient);
    EXPECT_EQ(std::get<SendRefusal>(noPhysician), SendRefusal::UnknownPhysician);
    EXPECT_EQ(db().count(u"Vizsgalat"), 0);
    // Refusals write nothing, not even the patient's default period times.
    EXPECT_EQ(db().count(u"MerTerv"), 0);
}

DIURNA_ON_BOTH_BACKENDS(ProgrammingStoreTest);
