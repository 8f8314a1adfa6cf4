// What a download stores, on SQLite and on PostgreSQL: the examination it finds by the monitor's
// key (or makes for a monitor without one), its state and download time, and the measurements
// numbered in time order with their event numbers, pressures, awake and special marks; all of
// it in one transaction, staged in memory only.

#include "examinations/DownloadStore.h"

#include "DatabaseTest.h"
#include "database/DayCount.h"
#include "device/records/EventLetter.h"
#include "examinations/ExaminationReservation.h"
#include "examinations/PeriodTimes.h"
#include "examinations/PresetStore.h"
#include "examinations/ProgrammingRecords.h"
#include "examinations/ProgrammingStore.h"
#include "examinations/ReservationLocks.h"
#include "examinations/WallClockStamp.h"
#include "frame/WallClock.h"

#include <algorithm>
#include <numeric>
#include <thread>

using namespace diurna;
using namespace diurna::test;

namespace {

using R = MeasurementRecord;

// Builds a wall-clock moment from plain date and time numbers; every measurement time and every
// "now" in these tests goes through it, so stored times can be compared with the same function.
QDateTime at(int y, int mo, int d, int h, int mi) {
    return wallClock(QDate(y, mo, d), QTime(h, mi));
}

// Field order of the brace list is stamp, flags, status, systolic, diastolic, pulse; the first
// test's expectations read the status byte back as the noise column (status 1 and 2 become Zajos 1
// and 2).
MeasurementRecord record(const QDateTime& time, uint8_t flags, int sys, uint8_t dia, uint8_t pulse,
                         uint8_t status = 0) {
    return {stampOfWallClock(time), flags, status, sys, dia, pulse};
}

// A planned reading with a fixed pulse of 70; the defaults 128/80 are enough where only the count
// or the numbering is checked.
MeasurementRecord planned(const QDateTime& time, int sys = 128, uint8_t dia = 80) {
    return record(time, R::kPlanned, sys, dia, 70);
}

// A failure with an error code in a planned slot, as the block family reads one.
MeasurementRecord plannedFailure(const QDateTime& time, uint8_t code) {
    // The error code goes into both pressure bytes and the pulse is zero; the first test shows
    // codes 2 and 3 stored as events 4 and 5, codes 5 and 7 counted in notStored, and code 9
    // counted in unknownErrorCodes.
    return record(time, R::kMeasurementError | R::kPlanned, code, code, 0);
}

// One stored measurement as the test compares it.
struct Stored {
    int meresSzam;
    QDateTime time;
    int esemeny;
    // map is stored, not recomputed here; the expectations fit (systolic + 2 × diastolic) / 3
    // rounded, e.g. 131/82 gives 295 / 3 = 98.3, stored as 98.
    int sys, dia, map, pulse, noise;
    bool awake, normal;
    friend bool operator==(const Stored&, const Stored&) = default;
};

// Lets gtest print a mismatching Stored as number, ISO time, event, pressures, MAP, pulse, noise
// and the awake and special marks.
std::ostream& operator<<(std::ostream& out, const Stored& s) {
    return out << s.meresSzam << " " << s.time.toString(Qt::ISODate).toStdString() << " E"
               << s.esemeny << " " << s.sys << "/" << s.dia << " m" << s.map << " p" << s.pulse
               << " z" << s.noise << (s.awake ? " awake" : " asleep")
               << (s.normal ? "" : " special");
}

// Parameterized over the database backend; each test starts with one physician, one patient and
// the reservation locks of its connection.
class DownloadStoreTest : public DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skipped or fatally failed base setup leaves no usable database, so nothing is posted.
        if (IsSkipped() || HasFatalFailure())
            return;
        physician = post("VizsOrv", {{"VezetekNev", QStringLiteral("Szabó")},
                                     {"KeresztNev", QStringLiteral("Éva")},
                                     {"Pecsetszam", QStringLiteral("1")}})
                        .key();
        patient = newPatient(QStringLiteral("Kiss"));
        // The locks are needed by every program() call, which reserves an examination row before
        // storing its programming.
        locks = reservationLocksFor(db());
    }
    void TearDown() override {
        // The locks are dropped before the base fixture tears down the database they were made
        // for.
        locks.reset();
        DatabaseTest::TearDown();
    }

    int newPatient(const QString& name) {
        return post("Beteg", {{"VizsOrvAz", physician}, {"VezetekNev", name}}).key();
    }
    // 24 hours from 2025-08-20 21:50, awake 06:00 to 22:00.
    static MeasurementPlan plan() {
        MeasurementPlan p;
        p.start = minuteStamp(2025, 8, 20, 21, 50);
        p.hours = 24;
        p.awakeInterval = 20;
        p.asleepInterval = 30;
        return p;
    }
    // A Send that succeeded for `betegAz`.
    int program(const MeasurementPlan& p, int betegAz = -1) {
        auto reserved =
            reserveExamination(db(), *locks, physician, betegAz == -1 ? patient : betegAz);
        const Reservation reservation = std::get<Reservation>(reserved);
        // The programming time 21:45 is five minutes before the plan's start and uses the
        // physician's first preset.
        storeProgrammedExamination(db(), reservation, p, ensurePresets(db(), physician).front(),
                                   at(2025, 8, 20, 21, 45));
        locks->release(reservation.vizsAz);
        return reservation.vizsAz;
    }
    // Stands for a monitor read that finished: its examination record is built from the plan with
    // `key`, and a key of -1 is how the tests model a monitor carrying no examination of this
    // program.
    DownloadResult download(int key, std::vector<MeasurementRecord> records,
                            const MeasurementPlan& p = plan()) {
        DownloadResult result;
        result.outcome = DeviceOutcome::Done;
        result.exam = examRecordForPlan(p, key);
        result.records = std::move(records);
        return result;
    }
    // The family decides how event codes are read (Block by default); the download is attributed
    // to the fixture's physician and patient.
    StoredDownload store(const DownloadResult& d, const QDateTime& now,
                         AnswerKind family = AnswerKind::Block) {
        return storeDownload(db(), d, family, {physician, patient}, now);
    }
    // Besides collecting the rows in storage order it checks that each is valid and has no remark;
    // the day count is turned back into a wall-clock time so it compares equal to at().
    std::vector<Stored> measurementsOf(int vizsAz) {
        std::vector<Stored> out;
        for (const Row& r : db().measurements(vizsAz)) {
            EXPECT_TRUE(r.flag(u"Ervenyes"));
            EXPECT_EQ(r.text(u"Megjegyzes"), QString());
            const QDateTime t = fromDayCount(r.dayCount(u"MeresIdo"));
            out.push_back({r.integer(u"MeresSzam"), wallClock(t.date(), t.time()),
                           r.integer(u"Esemeny"), r.integer(u"Systole"), r.integer(u"Diastole"),
                           r.integer(u"MAP"), r.integer(u"Pulzus"), r.integer(u"Zajos"),
                           r.flag(u"Ebren"), r.flag(u"Normal")});
        }
        return out;
    }
    Row examination(int vizsAz) { return *db().locateKey(u"Vizsgalat", vizsAz); }
    // Everything a download may write, to tell that a refused one wrote nothing.
    QString snapshot() {
        QStringList parts;
        for (const char* table : {"Vizsgalat", "VizsDay", "Napszak", "MerErtek", "MerTerv"}) {
            for (const Row& row : db().select(QString::fromLatin1(table))) {
                QStringList values;
                for (int i = 0; i < row.columnCount(); ++i)
                    values << row.valueAt(i).toString();
                parts << QString::fromLatin1(table) + QLatin1Char(':') + values.join(u',');
            }
        }
        return parts.join(u'\n');
    }

    int physician = -1;
    int patient = -1;
    std::unique_ptr<ReservationLocks> locks;
};

} // namespace

TEST_P(DownloadStoreTest, AFirstDownloadStoresEveryKindNumberedInTimeOrder) {
    // The programming is stored before the download, so the monitor's key finds it and created
    // stays false.
    const int vizsAz = program(plan());
    // Now is 12:00, before the planned end of 21:50, so the examination stays in state F.
    const QDateTime now = at(2025, 8, 21, 12, 0);
    const DownloadResult monitor = download(
        vizsAz, {
                    record(at(2025, 8, 20, 21, 50), R::kPlanned, 131, 82, 71, 1),
                    planned(at(2025, 8, 20, 22, 0), 120, 70),
                    record(at(2025, 8, 20, 22, 30), R::kNothingMeasured | R::kPlanned, 0, 0, 0),
                    record(at(2025, 8, 20, 23, 0), R::kEventWithCode | R::kPlanned, 1, 1, 0x23),
                    plannedFailure(at(2025, 8, 20, 23, 30), 2), // the asleep mark
                    plannedFailure(at(2025, 8, 21, 0, 0), 3),   // the awake mark
                    plannedFailure(at(2025, 8, 21, 0, 30), 7),  // "+": not stored, not counted
                    plannedFailure(at(2025, 8, 21, 1, 0), 9),   // no letter stands for 9
                    plannedFailure(at(2025, 8, 21, 1, 30), 5),  // "*"
                    planned(at(2025, 8, 21, 11, 0), 140, 90),
                    MeasurementRecord{}, // no stamp: no item
                    // The monitor's own records follow the plan in memory, earlier in time.
                    record(at(2025, 8, 21, 10, 7), 0, 150, 95, 80, 2),
                    record(at(2025, 8, 21, 10, 20), R::kEventMark, 255, 255, 0),
                    record(at(2025, 8, 21, 10, 35), R::kEventWithCode, 1, 1, 0x31),
                    // Dated now or later: the monitor's clock is ahead; taken next time.
                    planned(at(2025, 8, 21, 12, 0)),
                    planned(at(2025, 8, 21, 12, 20)),
                });
    // Of the 16 records: 10 stored, codes 5 and 7 not stored (2), code 9 unknown (1), the
    // stampless record skipped, and the two at 12:00 and later due later; 10 + 2 + 1 + 1 + 2 = 16.
    const StoredDownload stored = store(monitor, now);
    EXPECT_EQ(stored.verdict, DownloadVerdict::Stored);
    EXPECT_FALSE(stored.created);
    EXPECT_EQ(stored.vizsAz, vizsAz);
    EXPECT_EQ(stored.stored, 10);
    EXPECT_EQ(stored.lastNumber, 10);
    EXPECT_EQ(stored.dueLater, 2);
    EXPECT_EQ(stored.notStored, 2);
    EXPECT_EQ(stored.unknownErrorCodes, 1);

    // Numbers follow time, not memory order: the monitor's own records at 10:07, 10:20 and 10:35
    // get 7 to 9 ahead of the planned 11:00, which gets 10. Events read 0 planned, 1 unplanned, 2
    // mark, 3 or 7 coded event, 6 nothing measured; the block family turns the byte 0x23 into
    // pulse 23.
    const std::vector<Stored> expected{
        {1, at(2025, 8, 20, 21, 50), 0, 131, 82, 98, 71, 1, true, true},
        {2, at(2025, 8, 20, 22, 0), 0, 120, 70, 87, 70, 0, false, true},
        {3, at(2025, 8, 20, 22, 30), 6, 0, 0, 0, 0, 0, false, true},
        {4, at(2025, 8, 20, 23, 0), 3, 0, 0, 0, 23, 0, false, true},
        {5, at(2025, 8, 20, 23, 30), 4, 0, 0, 0, 0, 0, false, true},
        {6, at(2025, 8, 21, 0, 0), 5, 0, 0, 0, 0, 0, false, true},
        {7, at(2025, 8, 21, 10, 7), 1, 150, 95, 113, 80, 2, true, true},
        {8, at(2025, 8, 21, 10, 20), 2, 0, 0, 0, 0, 0, true, true},
        {9, at(2025, 8, 21, 10, 35), 7, 0, 0, 0, 31, 0, true, true},
        {10, at(2025, 8, 21, 11, 0), 0, 140, 90, 107, 70, 0, true, true},
    };
    EXPECT_EQ(measurementsOf(vizsAz), expected);
    const Row exam = examination(vizsAz);
    // F: downloaded while the plan still runs.
    EXPECT_EQ(exam.text(u"VizsTipus"), QStringLiteral("F"));
    EXPECT_EQ(exam.integer(u"LastMerSzam"), 10);
    // The download time is the "now" passed in, not the monitor's clock.
    EXPECT_DOUBLE_EQ(exam.dayCount(u"LekerdIdo"), toDayCount(now));
    EXPECT_EQ(db().count(u"VisszaOlv"), 0); // staged in memory, never in the shared table
}

// The hex family keeps the byte: 0x23 is stored as 35, where the block family stores 23.
TEST_P(DownloadStoreTest, AHexEventCodeIsTheByteItself) {
    const int vizsAz = program(plan());
    store(download(vizsAz,
                   {record(at(2025, 8, 20, 23, 0), R::kEventWithCode | R::kPlanned, 5, 5, 0x23)}),
          at(2025, 8, 21, 12, 0), AnswerKind::Hex);
    EXPECT_EQ(measurementsOf(vizsAz).at(0).pulse, 0x23);
}

// Twelve readings every 30 minutes from 21:50 run to 03:20.
TEST_P(DownloadStoreTest, ASecondDownloadStoresOnlyTheNewMeasurements) {
    const int vizsAz = program(plan());
    std::vector<MeasurementRecord> worn;
    for (int i = 0; i < 12; ++i)
        worn.push_back(planned(at(2025, 8, 20, 21, 50).addSecs(i * 1800), 120 + i));
    // Half-way: what the monitor has measured by 01:00 (the times after it read "nothing
    // measured" until the monitor gets there).
    std::vector<MeasurementRecord> early(worn.begin(), worn.begin() + 6);
    for (size_t i = 6; i < worn.size(); ++i) {
        MeasurementRecord blank = worn[i];
        blank.flags = R::kNothingMeasured;
        blank.systolic = blank.diastolic = blank.pulse = 0;
        early.push_back(blank);
    }
    // At 00:40 the six readings up to 00:20 are stored; the six blanks dated 00:50 onwards lie
    // after now, so they count as due later, not as "nothing measured" rows.
    const StoredDownload first = store(download(vizsAz, early), at(2025, 8, 21, 0, 40));
    EXPECT_EQ(first.stored, 6);
    EXPECT_EQ(first.dueLater, 6);
    EXPECT_EQ(first.lastNumber, 6);

    // At 03:40 all twelve lie before now; only the six past the stored ones are written, numbered
    // 7 to 12 with their measured values.
    const StoredDownload second = store(download(vizsAz, worn), at(2025, 8, 21, 3, 40));
    EXPECT_EQ(second.verdict, DownloadVerdict::Stored);
    EXPECT_EQ(second.stored, 6);
    EXPECT_EQ(second.lastNumber, 12);
    EXPECT_EQ(second.state, QStringLiteral("F"));
    const std::vector<Stored> rows = measurementsOf(vizsAz);
    ASSERT_EQ(rows.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(rows[i].meresSzam, i + 1);
        EXPECT_EQ(rows[i].sys, 120 + i); // measured, never the "nothing measured" of the first
        EXPECT_EQ(rows[i].esemeny, 0);
    }
    EXPECT_EQ(examination(vizsAz).integer(u"LastMerSzam"), 12);
}

// Eight readings from 22:00 every 30 minutes, the last at 01:30.
TEST_P(DownloadStoreTest, FewerMeasurementsThanBeforeNeverStoreTheOldOnesAgain) {
    const int vizsAz = program(plan());
    std::vector<MeasurementRecord> worn;
    for (int i = 0; i < 8; ++i)
        worn.push_back(planned(at(2025, 8, 20, 22, 0).addSecs(i * 1800)));
    EXPECT_EQ(store(download(vizsAz, worn), at(2025, 8, 21, 3, 40)).stored, 8);
    // The computer's clock was set back: only five are before "now" this time.
    const StoredDownload back = store(download(vizsAz, worn), at(2025, 8, 21, 0, 10));
    EXPECT_EQ(back.stored, 0);
    EXPECT_EQ(back.lastNumber, 8);
    worn.push_back(planned(at(2025, 8, 21, 2, 0)));
    // With a ninth reading and now 04:00, exactly the one past the eight stored is written.
    const StoredDownload next = store(download(vizsAz, worn), at(2025, 8, 21, 4, 0));
    EXPECT_EQ(next.stored, 1);
    EXPECT_EQ(measurementsOf(vizsAz).size(), 9u);
}

// The examination is open up to and including its planned end minute and closes to Z after it.
TEST_P(DownloadStoreTest, AfterThePlannedEndTheExaminationClosesForGood) {
    const int vizsAz = program(plan());
    const DownloadResult worn =
        download(vizsAz, {planned(at(2025, 8, 20, 22, 0)), planned(at(2025, 8, 21, 21, 50))});
    // The planned end is 2025-08-21 21:50: a download at that minute keeps it going.
    const StoredDownload during = store(worn, at(2025, 8, 21, 21, 50));
    EXPECT_EQ(during.state, QStringLiteral("F"));
    EXPECT_EQ(during.stored, 1);
    // A minute later the 21:50 reading is stored too and the state becomes Z.
    const StoredDownload after = store(worn, at(2025, 8, 21, 21, 51));
    EXPECT_EQ(after.state, QStringLiteral("Z"));
    EXPECT_EQ(after.stored, 1);
    EXPECT_EQ(examination(vizsAz).text(u"VizsTipus"), QStringLiteral("Z"));

    const QString before = snapshot();
    // A closed examination that was downloaded before is refused: the verdict still names the
    // examination and its patient, and the snapshot proves nothing was written.
    const StoredDownload again = store(worn, at(2025, 8, 22, 9, 0));
    EXPECT_EQ(again.verdict, DownloadVerdict::ClosedBefore);
    EXPECT_EQ(again.vizsAz, vizsAz);
    EXPECT_EQ(again.betegAz, patient);
    EXPECT_EQ(again.stored, 0);
    EXPECT_EQ(snapshot(), before);
}

// Unlike the previous test, this Z examination has never been downloaded, so its first download is
// accepted and reopens it as F.
TEST_P(DownloadStoreTest, AClosedExaminationNeverDownloadedIsDownloadedOnce) {
    // A newer programming closed it before its monitor came back.
    const int vizsAz = program(plan());
    Row exam = examination(vizsAz);
    exam.setText(u"VizsTipus", QStringLiteral("Z"));
    db().post(exam);
    const StoredDownload stored =
        store(download(vizsAz, {planned(at(2025, 8, 20, 22, 0))}), at(2025, 8, 21, 9, 0));
    EXPECT_EQ(stored.verdict, DownloadVerdict::Stored);
    EXPECT_EQ(stored.state, QStringLiteral("F"));
    EXPECT_EQ(stored.stored, 1);
}

// Each case uses a fresh patient so the number the new examination gets can be checked against
// that patient's last number.
TEST_P(DownloadStoreTest, AMonitorWithoutAKeyBecomesANewClosedExamination) {
    struct Case {
        const char* name;
        const char* previousState; // the patient's last examination, when any
    };
    const Case cases[] = {{"no examination yet", nullptr},
                          {"one still waiting for its download", "L"},
                          {"one downloaded before", "F"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int who = newPatient(QString::fromLatin1(c.name));
        int previous = -1;
        if (c.previousState) {
            // program() leaves the examination as it was stored; the state is then forced to the
            // case's state.
            previous = program(plan(), who);
            Row row = examination(previous);
            row.setText(u"VizsTipus", QLatin1String(c.previousState));
            db().post(row);
        }
        // Read before the download, after any previous examination was programmed, so the new
        // number must be exactly one more.
        const int lastNumber = periodTimesOf(db(), who).lastNumber;
        MeasurementPlan worn;
        worn.start = minuteStamp(2025, 9, 1, 8, 0);
        worn.hours = 26;
        worn.awakeStart = {7, 0};
        worn.asleepStart = {1, 30};
        worn.awakeInterval = 20;
        worn.asleepInterval = 40;
        worn.specialOn = true;
        worn.specialStart = {12, 0};
        worn.specialEnd = {13, 0};
        worn.specialInterval = 10;
        // Key -1: there is no examination to find, so one is made from the plan the monitor
        // reports.
        DownloadResult monitor =
            download(-1,
                     {planned(at(2025, 9, 1, 8, 0)), planned(at(2025, 9, 1, 12, 10)),
                      planned(at(2025, 9, 2, 2, 0))},
                     worn);
        // Set after download(), which builds the record from the plan; the test expects it back as
        // FelProgIdo.
        monitor.exam.firstStamp = minuteStamp(2025, 9, 1, 7, 58);
        const QDateTime now = at(2025, 9, 2, 10, 0);
        const StoredDownload stored =
            storeDownload(db(), monitor, AnswerKind::Hex, {physician, who}, now);
        EXPECT_EQ(stored.verdict, DownloadVerdict::Stored);
        EXPECT_TRUE(stored.created);
        // The new examination takes the patient's next number and the patient's last number moves
        // with it.
        EXPECT_EQ(stored.vizsNev, lastNumber + 1);
        EXPECT_EQ(stored.stored, 3);
        EXPECT_EQ(periodTimesOf(db(), who).lastNumber, lastNumber + 1);

        const Row exam = examination(stored.vizsAz);
        // A keyless download is closed at once (Z) and marked with instrument type D.
        EXPECT_EQ(exam.text(u"VizsTipus"), QStringLiteral("Z"));
        EXPECT_EQ(exam.text(u"MuszTipus"), QStringLiteral("D"));
        EXPECT_EQ(exam.integer(u"BetegAz"), who);
        EXPECT_EQ(exam.integer(u"VizsOrvAz"), physician);
        EXPECT_EQ(exam.integer(u"LastMerSzam"), 3);
        EXPECT_DOUBLE_EQ(exam.dayCount(u"StartIdo"), toDayCount(at(2025, 9, 1, 8, 0)));
        EXPECT_DOUBLE_EQ(exam.dayCount(u"FelProgIdo"), toDayCount(at(2025, 9, 1, 7, 58)));
        EXPECT_DOUBLE_EQ(exam.dayCount(u"LekerdIdo"), toDayCount(now));
        const Row protocol = *db().locateKey(u"VizsDay", stored.vizsAz);
        // The protocol name is awake / asleep / special intervals and the hours: 20/40/10 for 26
        // hours.
        EXPECT_EQ(protocol.text(u"MerTervNev"), QStringLiteral("20/40/10 (26h)"));
        EXPECT_EQ(protocol.integer(u"VisIdo"), 26);
        EXPECT_EQ(dayTimeOfDayCount(protocol.dayCount(u"PaszKez")), (DayTime{1, 30}));
        EXPECT_EQ(protocol.integer(u"SpecInter"), 10);
        EXPECT_EQ(dayTimeOfDayCount(protocol.dayCount(u"SpecVeg")), (DayTime{13, 0}));
        // The asleep start is earlier in the day than the awake start: a night later.
        const Cursor periods = db().dayPeriods(stored.vizsAz);
        // Six day-period rows; the first is the awake start 07:00 of the start day, before the
        // 08:00 start, and the asleep start 01:30 falls on the next day.
        ASSERT_EQ(periods.count(), 6);
        EXPECT_DOUBLE_EQ(periods.rows()[0].dayCount(u"MeresIdo"), toDayCount(at(2025, 9, 1, 7, 0)));
        EXPECT_DOUBLE_EQ(periods.rows()[1].dayCount(u"MeresIdo"),
                         toDayCount(at(2025, 9, 2, 1, 30)));
        // The monitor's protocol: 12:10 in the special window, 02:00 asleep.
        const std::vector<Stored> rows = measurementsOf(stored.vizsAz);
        // 08:00 is awake and normal, 12:10 falls in the 12:00–13:00 window and is special, 02:00
        // is after the 01:30 asleep start.
        EXPECT_TRUE(rows[0].awake && rows[0].normal);
        EXPECT_FALSE(rows[1].normal);
        EXPECT_FALSE(rows[2].awake);

        // An examination still waiting for its download is removed with its day periods and
        // protocol; one downloaded before is only closed.
        if (c.previousState == QLatin1String("L")) {
            EXPECT_FALSE(db().locateKey(u"Vizsgalat", previous));
            EXPECT_EQ(db().count(u"Napszak", {{"VizsAz", previous}}), 0);
            EXPECT_EQ(db().count(u"VizsDay", {{"VizsAz", previous}}), 0);
        } else if (c.previousState) {
            EXPECT_EQ(examination(previous).text(u"VizsTipus"), QStringLiteral("Z"));
        }
    }
}

// Each case must be refused without a single write, shown by the snapshot taken once before all
// cases.
TEST_P(DownloadStoreTest, UnknownKeysAndMissingPatientsStoreNothing) {
    const int vizsAz = program(plan());
    // A Send still running for another patient has its row reserved, not yet an examination.
    const int other = newPatient(QStringLiteral("Nagy"));
    // The reservation stays locked through all cases, so its row exists but is not yet an
    // examination.
    auto reserved = reserveExamination(db(), *locks, physician, other);
    const int reservation = std::get<Reservation>(reserved).vizsAz;
    const DownloadResult worn = download(vizsAz, {planned(at(2025, 8, 20, 22, 0))});
    const QString before = snapshot();
    struct Case {
        const char* name;
        int key;
        DownloadFor forWhom;
        DownloadVerdict verdict;
    };
    // A key 1000 past the only examination, and 9999 as a patient key, are assumed to name no row
    // in this fresh database.
    const Case cases[] = {
        {"a key of another database",
         vizsAz + 1000,
         {physician, patient},
         DownloadVerdict::UnknownExamination},
        {"a reservation", reservation, {physician, patient}, DownloadVerdict::UnknownExamination},
        {"no key, no patient", -1, {physician, -1}, DownloadVerdict::NoPatient},
        {"no key, a patient since deleted", -1, {physician, 9999}, DownloadVerdict::NoPatient},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DownloadResult monitor = worn;
        monitor.exam.examKey = c.key;
        const StoredDownload stored =
            storeDownload(db(), monitor, AnswerKind::Block, c.forWhom, at(2025, 8, 21, 9, 0));
        EXPECT_EQ(stored.verdict, c.verdict);
        // The verdict echoes the key the monitor carried, including -1.
        EXPECT_EQ(stored.monitorKey, c.key);
        EXPECT_EQ(stored.stored, 0);
        EXPECT_EQ(snapshot(), before);
    }
    // Released only after the cases, so the reserved row was in place for each of them.
    locks->release(reservation);
}

// The window 22:00–02:00 crosses midnight; the expected marks show its start inclusive and its end
// exclusive.
TEST_P(DownloadStoreTest, ASpecialWindowOverMidnightMarksItsMeasurements) {
    MeasurementPlan p = plan();
    p.specialOn = true;
    p.specialStart = {22, 0};
    p.specialEnd = {2, 0};
    p.specialInterval = 15;
    const int vizsAz = program(p);
    store(download(vizsAz,
                   {planned(at(2025, 8, 20, 21, 59)), planned(at(2025, 8, 20, 22, 0)),
                    planned(at(2025, 8, 21, 1, 0)), planned(at(2025, 8, 21, 2, 0)),
                    planned(at(2025, 8, 21, 6, 0))},
                   p),
          at(2025, 8, 21, 9, 0));
    std::vector<std::pair<bool, bool>> marks; // awake, normal
    for (const Stored& s : measurementsOf(vizsAz))
        marks.emplace_back(s.awake, s.normal);
    // 21:59 is awake and normal; 22:00 and 01:00 are asleep and special; 02:00 has left the
    // window; 06:00 is awake again.
    EXPECT_EQ(marks,
              (std::vector<std::pair<bool, bool>>{
                  {true, true}, {false, false}, {false, false}, {false, true}, {true, true}}));
}

// The trigger is written per dialect: PostgreSQL needs a function for its trigger to call, SQLite
// can raise from the trigger body.
TEST_P(DownloadStoreTest, AFailureHalfWayLeavesTheExaminationAsItWas) {
    // The database refuses the fifth measurement, after the examination was moved on and four
    // measurements were written.
    if (db().dialect() == SqlDialect::Postgres) {
        db().execute(
            QStringLiteral("CREATE FUNCTION refuse_fifth() RETURNS trigger AS $$ BEGIN "
                           "IF NEW.MeresSzam = 5 THEN RAISE EXCEPTION 'the disk is full'; END IF; "
                           "RETURN NEW; END $$ LANGUAGE plpgsql"));
        db().execute(QStringLiteral("CREATE TRIGGER refuse_fifth BEFORE INSERT ON MerErtek "
                                    "FOR EACH ROW EXECUTE FUNCTION refuse_fifth()"));
    } else {
        db().execute(QStringLiteral(
            "CREATE TRIGGER refuse_fifth BEFORE INSERT ON MerErtek WHEN NEW.MeresSzam = 5 "
            "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
    }
    std::vector<MeasurementRecord> worn;
    for (int i = 0; i < 8; ++i)
        worn.push_back(planned(at(2025, 8, 20, 22, 0).addSecs(i * 1800)));
    // Programming writes no measurements, so it is untouched by the trigger created above.
    const int known = program(plan());
    const int waiting = program(plan(), newPatient(QStringLiteral("Tóth")));
    const QString before = snapshot();
    // Rows 1 to 4 and the examination's new state were already written when row 5 fails; the equal
    // snapshot shows all of it undone.
    EXPECT_ANY_THROW(store(download(known, worn), at(2025, 8, 21, 9, 0)));
    EXPECT_EQ(snapshot(), before);
    // A monitor without a key: no new examination, the waiting one still there, the number
    // not taken.
    const int who = examination(waiting).integer(u"BetegAz");
    // A keyless download for the waiting examination's patient: the waiting examination must
    // survive, no new one may remain and the patient's counter in MerTerv is unchanged.
    EXPECT_ANY_THROW(storeDownload(db(), download(-1, worn), AnswerKind::Block, {physician, who},
                                   at(2025, 8, 21, 9, 0)));
    EXPECT_EQ(snapshot(), before);
}

// Each thread opens its own connection, so each download's transaction runs beside the other's.
TEST_P(DownloadStoreTest, TwoDownloadsOnTwoConnectionsNeverSeeEachOthersMeasurements) {
    const int first = program(plan());
    const int second = program(plan(), newPatient(QStringLiteral("Varga")));
    constexpr int kRounds = 6;
    // Each monitor's readings carry its own pressure, so that a measurement of the other one
    // would show.
    auto wornBy = [](int systolic, int round) {
        std::vector<MeasurementRecord> worn;
        for (int i = 0; i < 4 * (round + 1); ++i)
            worn.push_back(planned(at(2025, 8, 20, 22, 0).addSecs(i * 1200), systolic));
        return worn;
    };
    auto run = [&](int vizsAz, int systolic, std::vector<int>* storedPerRound) {
        std::unique_ptr<TDMVesp> connection = openModule();
        // A connection that cannot be opened leaves the vector empty, which the comparison below
        // reports.
        if (!connection)
            return;
        for (int round = 0; round < kRounds; ++round) {
            const StoredDownload stored =
                storeDownload(*connection, download(vizsAz, wornBy(systolic, round)),
                              AnswerKind::Block, {physician, patient}, at(2025, 8, 21, 9, 0));
            storedPerRound->push_back(stored.stored);
        }
    };
    std::vector<int> storedFirst, storedSecond;
    std::thread a(run, first, 121, &storedFirst);
    std::thread b(run, second, 142, &storedSecond);
    a.join();
    b.join();
    const std::vector<int> eachRound(kRounds, 4);
    EXPECT_EQ(storedFirst, eachRound);
    EXPECT_EQ(storedSecond, eachRound);
    // Each examination holds only its own systolic value, numbered 1 to 24 without a gap.
    for (const auto& [vizsAz, systolic] : {std::pair{first, 121}, std::pair{second, 142}}) {
        const std::vector<Stored> rows = measurementsOf(vizsAz);
        ASSERT_EQ(rows.size(), size_t(4 * kRounds));
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].sys, systolic);
            EXPECT_EQ(rows[i].meresSzam, static_cast<int>(i) + 1);
        }
    }
    EXPECT_EQ(db().count(u"VisszaOlv"), 0);
}

// Two workstations each receiving monitors that carry no examination, all for one patient, at
// the same time: every new examination gets a number of its own and none is lost.
TEST_P(DownloadStoreTest, NewExaminationsOfOnePatientOnTwoConnectionsAreNumberedOnce) {
    // No examination is programmed here, so the patient's numbers start at 1 and the 24 keyless
    // downloads must take exactly 1 to 24.
    constexpr int kRounds = 12;
    std::vector<MeasurementRecord> worn;
    for (int i = 0; i < 6; ++i)
        worn.push_back(planned(at(2025, 8, 20, 22, 0).addSecs(i * 1800)));
    auto run = [&](std::vector<int>* numbers) {
        std::unique_ptr<TDMVesp> connection = openModule();
        if (!connection)
            return;
        for (int round = 0; round < kRounds; ++round) {
            const StoredDownload stored =
                storeDownload(*connection, download(-1, worn), AnswerKind::Block,
                              {physician, patient}, at(2025, 8, 21, 9, 0));
            numbers->push_back(stored.vizsNev);
        }
    };
    std::vector<int> first, second;
    std::thread a(run, &first);
    std::thread b(run, &second);
    a.join();
    b.join();
    std::vector<int> numbers = first;
    numbers.insert(numbers.end(), second.begin(), second.end());
    std::sort(numbers.begin(), numbers.end());
    std::vector<int> expected(2 * kRounds);
    std::iota(expected.begin(), expected.end(), 1);
    // Sorted together, the numbers the two threads were told must be 1 to 24 with no repeat and no
    // gap.
    EXPECT_EQ(numbers, expected);
    std::vector<int> stored;
    for (const Row& row : db().select(u"Vizsgalat", {{QStringLiteral("BetegAz"), patient}}))
        stored.push_back(row.integer(u"VizsNev"));
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, expected);
    // The patient's counter must equal the number of examinations made, and each of the 24 has all
    // six readings.
    EXPECT_EQ(db().locateKey(u"MerTerv", patient)->integer(u"VizsSzam"), 2 * kRounds);
    EXPECT_EQ(db().count(u"MerErtek"), 6 * 2 * kRounds);
}

// Day counts carry the monitor's wall-clock times as they are, so readings inside the skipped hour
// keep their 02:00 and 02:30.
TEST_P(DownloadStoreTest, ANightTheClocksGoForwardKeepsTheMonitorsTimes) {
    // In Europe 02:00 to 03:00 of 29 March 2026 never happens on the computer's clock; the
    // monitor measures through it all the same.
    MeasurementPlan p;
    p.start = minuteStamp(2026, 3, 29, 1, 0);
    p.hours = 4;
    p.asleepInterval = 30;
    const int vizsAz = program(p);
    std::vector<MeasurementRecord> worn;
    for (const QTime time :
         {QTime(1, 0), QTime(1, 30), QTime(2, 0), QTime(2, 30), QTime(3, 0), QTime(3, 30)})
        worn.push_back(planned(wallClock(QDate(2026, 3, 29), time)));
    // At 03:10 the five readings up to 03:00 are stored and 03:30 is due later.
    const StoredDownload stored = store(download(vizsAz, worn, p), at(2026, 3, 29, 3, 10));
    EXPECT_EQ(stored.stored, 5);
    EXPECT_EQ(stored.dueLater, 1);
    QStringList times;
    for (const Row& row : db().measurements(vizsAz)) {
        // The fraction of the day count is the time of day: 01:30 is 0.0625 days, 0.0625 × 86 400
        // 000 = 5 400 000 ms.
        const double count = row.dayCount(u"MeresIdo");
        times << QString::number(row.integer(u"MeresSzam")) + QLatin1Char(' ') +
                     QTime::fromMSecsSinceStartOfDay(
                         static_cast<int>(std::llround((count - std::floor(count)) * 86400000.0)))
                         .toString(QStringLiteral("HH:mm"));
    }
    EXPECT_EQ(times, (QStringList{"1 01:00", "2 01:30", "3 02:00", "4 02:30", "5 03:00"}));
}

// The file's header says these tests run on SQLite and on PostgreSQL.
DIURNA_ON_BOTH_BACKENDS(DownloadStoreTest);
