// Receiving an examination from the monitor simulator on a pseudo-terminal, the way the main
// window's Receive and `diurna-cli download` do it: programmed by a Send, worn, downloaded and
// stored, for both families; a second download during the examination, one after its end, a
// monitor without a key, an interrupted programming, and the nights a clock changes.

#include "CliRunner.h"
#include "DatabaseTest.h"
#include "SimulatorProcess.h"
#include "SkippingClock.h"
#include "TestHome.h"
#include "database/DataModule.h"
#include "device/CancelFlag.h"
#include "device/DeviceTransfer.h"
#include "device/SerialLinkOpener.h"
#include "device/records/EventLetter.h"
#include "device/records/StampText.h"
#include "examinations/MeasurementStaging.h"
#include "examinations/MeasurementTimes.h"
#include "examinations/PeriodTimes.h"
#include "examinations/PresetStore.h"
#include "examinations/ProgrammingRecords.h"
#include "examinations/ProtocolSend.h"
#include "examinations/Receive.h"
#include "examinations/ReservationLocks.h"
#include "examinations/WallClockStamp.h"
#include "frame/WallClock.h"

#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <map>

using namespace diurna;
using namespace diurna::test;

namespace {

// Raises the cancel flag once the transfer has made `steps` steps of progress, as a user who
// presses Cancel part-way.
class CancelPartWay : public LinkEvents {
  public:
    CancelPartWay(CancelFlag& cancel, int steps) : cancel_(cancel), steps_(steps) {}
    // The total is ignored. The flag is raised on the first progress report whose done count
    // reaches steps_, and again on each report after it.
    void progress(int done, int) override {
        if (done >= steps_)
            cancel_.raise();
    }

  private:
    CancelFlag& cancel_;
    int steps_;
};

// One transfer on the simulator's line, as the transfer window runs it.
TransferResult transferOn(const QString& line, TransferRequest request,
                          std::optional<int> cancelAfterSteps = std::nullopt) {
    // Replaces whatever target the caller set, such as MonitorTarget::configured() from receive,
    // with the simulator's pseudo-terminal path.
    request.target = MonitorTarget::devicePath(line);
    SerialLinkOpener opener;
    SkippingClock clock;
    CancelFlag cancel;
    LinkEvents quiet;
    // value_or(0) only gives the object something to build with. The object is used only when
    // cancelAfterSteps holds a value, as the next line picks.
    CancelPartWay cancelling(cancel, cancelAfterSteps.value_or(0));
    LinkEvents& events = cancelAfterSteps ? cancelling : quiet;
    return runDeviceTransfer(PortSearch{}, request, opener, clock, cancel, events);
}

QDateTime at(int y, int mo, int d, int h, int mi) {
    return wallClock(QDate(y, mo, d), QTime(h, mi));
}

// Reads MeresIdo as a day count from 1899-12-30. The whole part gives the date, and the fraction
// times 86,400,000 gives the milliseconds of the day, rounded. For example, 45890.25 gives
// 1899-12-30 plus 45890 days, and 0.25 × 86,400,000 = 21,600,000 ms, which is 06:00.
QDateTime timeOf(const Row& row) {
    const double count = row.dayCount(u"MeresIdo");
    const double day = std::floor(count);
    return wallClock(QDate(1899, 12, 30).addDays(static_cast<qint64>(day)),
                     QTime::fromMSecsSinceStartOfDay(
                         static_cast<int>(std::llround((count - day) * 86'400'000.0))));
}

// The result has minute resolution. It is used as the multimap key in expectStoredAsSent, so a
// record and its row match by minute alone.
QString text(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

class SimulatedReceive : public DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skipped or already failed base setup leaves no usable database, so nothing is posted.
        if (IsSkipped() || HasFatalFailure())
            return;
        physician = post("VizsOrv", {{"VezetekNev", QStringLiteral("Szabó")},
                                     {"KeresztNev", QStringLiteral("Éva")},
                                     {"Pecsetszam", QStringLiteral("1")}})
                        .key();
        patient = newPatient(QStringLiteral("Kiss"));
        presets = ensurePresets(db(), physician);
        // The reservation locks that sendProtocol needs on every send.
        locks = reservationLocksFor(db());
    }
    void TearDown() override {
        // The locks are released before DatabaseTest::TearDown runs, so they never outlive the
        // database they were made from.
        locks.reset();
        DatabaseTest::TearDown();
    }

    int newPatient(const QString& name) {
        return post("Beteg", {{"VizsOrvAz", physician}, {"VezetekNev", name}}).key();
    }
    // Standard 3 (30/60/15) with a special hour, 24 hours from 21:50.
    static MeasurementPlan plan() {
        MeasurementPlan p;
        p.start = minuteStamp(2025, 8, 20, 21, 50);
        p.hours = 24;
        p.awakeStart = {6, 0};
        p.asleepStart = {23, 0};
        p.awakeInterval = 30;
        p.asleepInterval = 60;
        p.specialOn = true;
        p.specialStart = {6, 0};
        p.specialEnd = {8, 0};
        p.specialInterval = 15;
        return p;
    }
    // Sends presets[2], so ensurePresets must have given at least three presets. A computerClock
    // value replaces the programming's computer clock with that fixed time. The "now" passed is
    // 2025-08-20 21:45, five minutes before the plan's start. std::get throws if the send gave the
    // other alternative; the EXPECT records that failure first.
    SentProtocol send(int betegAz, const MeasurementPlan& p = plan(),
                      std::optional<DeviceDateTime> computerClock = std::nullopt,
                      std::optional<int> cancelAfterSteps = std::nullopt) {
        ProtocolSend request{physician, betegAz, presets[2], p, {}};
        auto sent = sendProtocol(
            db(), *locks, request,
            [&](const TransferRequest& r) {
                TransferRequest programming = r;
                if (computerClock)
                    programming.program.computerClock = [c = *computerClock] { return c; };
                return transferOn(line, programming, cancelAfterSteps);
            },
            [] { return at(2025, 8, 20, 21, 45); });
        EXPECT_TRUE(std::holds_alternative<SentProtocol>(sent));
        return std::get<SentProtocol>(sent);
    }
    // betegAz -1 means the fixture's patient. The configured target is overridden by transferOn
    // with the simulator's line.
    Received receive(const QDateTime& now, int betegAz = -1) {
        return receiveExamination(
            db(), {physician, betegAz == -1 ? patient : betegAz}, MonitorTarget::configured(),
            [this](const TransferRequest& r) { return transferOn(line, r); },
            [now] { return now; });
    }
    // Programmed, worn (until `until` when given) and on the line again.
    std::unique_ptr<SimulatorProcess> wornMonitor(const QStringList& wear = {"--wear"}) {
        QString errors;
        EXPECT_EQ(SimulatorProcess::runOnce(QStringList{"--state", memory} + wear, &errors), 0)
            << errors.toStdString();
        auto monitor = std::make_unique<SimulatorProcess>(line, QStringList{"--state", memory});
        EXPECT_TRUE(monitor->ready()) << monitor->firstLine().toStdString();
        return monitor;
    }
    std::unique_ptr<SimulatorProcess> freshMonitor(const char* family,
                                                   const QStringList& more = {}) {
        // Deleting the state file makes the new simulator start with a fresh memory of the given
        // family.
        QFile::remove(memory);
        auto monitor = std::make_unique<SimulatorProcess>(
            line, QStringList{"--state", memory, "--family", family} + more);
        EXPECT_TRUE(monitor->ready()) << monitor->firstLine().toStdString();
        return monitor;
    }
    // Dereferences locateKey directly, so the Vizsgalat row with this key must exist.
    Row examination(int vizsAz) { return *db().locateKey(u"Vizsgalat", vizsAz); }
    // Every row of the five tables as text, in the order select returns them. Comparing two
    // snapshots shows whether an operation changed any stored row.
    QString snapshot() {
        QStringList parts;
        for (const char* table : {"Vizsgalat", "VizsDay", "Napszak", "MerErtek", "MerTerv"})
            for (const Row& row : db().select(QString::fromLatin1(table))) {
                QStringList values;
                for (int i = 0; i < row.columnCount(); ++i)
                    values << row.valueAt(i).toString();
                parts << QString::fromLatin1(table) + QLatin1Char(':') + values.join(u',');
            }
        return parts.join(u'\n');
    }

    // dir must be declared before line and memory. Members are initialised in declaration order,
    // and both paths are built from dir.
    QTemporaryDir dir;
    QString line = dir.filePath(QStringLiteral("monitor"));
    QString memory = dir.filePath(QStringLiteral("monitor.state"));
    int physician = -1;
    int patient = -1;
    std::vector<Preset> presets;
    std::unique_ptr<ReservationLocks> locks;
};

// The stored rows of an examination against the records the monitor sent: every record with a
// stored letter, dated before `now`, is there with its event number and values, in time order.
void expectStoredAsSent(TDMVesp& db, int vizsAz, const Received& received, const QDateTime& now,
                        AnswerKind family) {
    // A multimap, so several records in the same minute are all kept. Each matched record is
    // erased after use, so a second row in that minute takes a different record.
    std::multimap<QString, const MeasurementRecord*> sent;
    int expected = 0;
    for (const MeasurementRecord& record : received.transfer.download.records) {
        const QDateTime time = wallClockOfStamp(record.stamp);
        // Only records whose letter storedEvent maps to a code, and whose wall-clock time is
        // before now, are expected in the database.
        if (storedEvent(eventLetter(record)) && time < now) {
            sent.emplace(text(time), &record);
            ++expected;
        }
    }
    const Cursor rows = db.measurements(vizsAz);
    ASSERT_EQ(rows.count(), expected);
    int number = 0;
    for (const Row& row : rows) {
        // MeresSzam must run 1, 2, 3 and so on in the order db.measurements returns the rows.
        EXPECT_EQ(row.integer(u"MeresSzam"), ++number);
        const auto match = sent.find(text(timeOf(row)));
        ASSERT_NE(match, sent.end()) << text(timeOf(row)).toStdString();
        const MeasurementRecord& record = *match->second;
        const char letter = eventLetter(record);
        SCOPED_TRACE(std::string(1, letter) + " at " + text(timeOf(row)).toStdString());
        EXPECT_EQ(row.integer(u"Esemeny"), *storedEvent(letter));
        // Records with the letters A and M carry pressure values, copied as they are, and systolic
        // must exceed diastolic.
        if (letter == 'A' || letter == 'M') {
            EXPECT_EQ(row.integer(u"Systole"), record.systolic);
            EXPECT_EQ(row.integer(u"Diastole"), record.diastolic);
            EXPECT_EQ(row.integer(u"Pulzus"), record.pulse);
            EXPECT_EQ(row.integer(u"Zajos"), record.status);
            EXPECT_GT(row.integer(u"Systole"), row.integer(u"Diastole"));
        } else {
            // Every other letter stores Systole 0. Pulzus holds the family's event code for '?'
            // and '!', and 0 for the other letters.
            EXPECT_EQ(row.integer(u"Systole"), 0);
            EXPECT_EQ(row.integer(u"Pulzus"),
                      letter == '?' || letter == '!' ? eventCode(record, family) : 0);
        }
        sent.erase(match);
    }
}

} // namespace

TEST_P(SimulatedReceive, EveryRecordOfBothFamiliesIsStoredAsTheMonitorSentIt) {
    // The database keeps the examination of the first family while the second one runs.
    // freshMonitor keeps the monitor memory from carrying over.
    for (const char* family : {"block", "hex"}) {
        SCOPED_TRACE(family);
        int vizsAz = -1;
        {
            auto monitor = freshMonitor(family);
            vizsAz = send(patient).vizsAz;
        }
        auto monitor = wornMonitor();
        // 2025-08-22 09:00 is past the plan's end, which is 24 hours after 2025-08-20 21:50, so
        // the examination should close.
        const QDateTime now = at(2025, 8, 22, 9, 0);
        const Received received = receive(now);
        ASSERT_TRUE(received.transferred()) << received.transfer.failureText().toStdString();
        ASSERT_TRUE(received.stored);
        const StoredDownload& stored = *received.stored;
        EXPECT_EQ(stored.verdict, DownloadVerdict::Stored);
        EXPECT_EQ(stored.vizsAz, vizsAz);
        const AnswerKind kind = *received.transfer.family;
        expectStoredAsSent(db(), vizsAz, received, now, kind);

        // The monitor wears every kind: readings, nothing measured, failures with a code, the
        // patient's mark, both period marks, and failures that are not stored.
        std::map<int, int> events;
        for (const Row& row : db().measurements(vizsAz))
            ++events[row.integer(u"Esemeny")];
        for (int esemeny : {0, 1, 2, 3, 4, 5, 6, 7})
            EXPECT_GE(events[esemeny], 1) << "Esemeny " << esemeny;
        // At least one record had a letter that storedEvent does not store.
        EXPECT_GE(stored.notStored, 1);
        EXPECT_EQ(stored.unknownErrorCodes, 0);
        // The reported count must equal the MerErtek rows actually present for the examination.
        EXPECT_EQ(stored.stored, db().count(u"MerErtek", {{"VizsAz", vizsAz}}));
        // Downloaded after its planned end: closed.
        const Row exam = examination(vizsAz);
        EXPECT_EQ(exam.text(u"VizsTipus"), QStringLiteral("Z"));
        EXPECT_EQ(exam.integer(u"LastMerSzam"), stored.stored);
        // Special 06:00 to 08:00, awake 06:00 to 23:00.
        for (const Row& row : db().measurements(vizsAz)) {
            const QTime time = timeOf(row).time();
            // Both windows are half-open. A reading at 08:00 is Normal; a reading at 23:00 is not
            // Ebren.
            EXPECT_EQ(row.flag(u"Normal"), !(time >= QTime(6, 0) && time < QTime(8, 0)));
            EXPECT_EQ(row.flag(u"Ebren"), time >= QTime(6, 0) && time < QTime(23, 0));
        }
    }
}

TEST_P(SimulatedReceive, DownloadsDuringTheExaminationAddOnlyWhatIsNew) {
    for (const char* family : {"hex", "block"}) {
        SCOPED_TRACE(family);
        int vizsAz = -1;
        {
            auto monitor = freshMonitor(family);
            vizsAz = send(patient).vizsAz;
        }
        int last = 0;
        // Each download wears the monitor further. The first two are before the plan's end and
        // leave state F. The last one wears the monitor to the end, and its now of 2025-08-21
        // 23:00 is past the planned end of 21:50, so the state is Z.
        const struct {
            const char* wornUntil;
            QDateTime now;
            const char* state;
        } downloads[] = {
            {"2025-08-21 03:00", at(2025, 8, 21, 3, 0), "F"},
            {"2025-08-21 12:00", at(2025, 8, 21, 12, 0), "F"},
            {nullptr, at(2025, 8, 21, 23, 0), "Z"}, // after the planned end
        };
        for (const auto& d : downloads) {
            SCOPED_TRACE(d.state);
            auto monitor = wornMonitor(d.wornUntil ? QStringList{"--wear-until", d.wornUntil}
                                                   : QStringList{"--wear"});
            const Received received = receive(d.now);
            ASSERT_TRUE(received.stored) << received.transfer.failureText().toStdString();
            EXPECT_EQ(received.stored->state, QLatin1String(d.state));
            EXPECT_GT(received.stored->lastNumber, last);
            // Only new measurements are stored. For example, a previous last of 10 and a
            // lastNumber of 25 must mean exactly 15 stored.
            EXPECT_EQ(received.stored->stored, received.stored->lastNumber - last);
            last = received.stored->lastNumber;
            // Every stored measurement once, numbered without a gap in time order.
            expectStoredAsSent(db(), vizsAz, received, d.now, *received.transfer.family);
            EXPECT_EQ(examination(vizsAz).integer(u"LastMerSzam"), last);
        }
        // Closed and downloaded: a further download stores nothing.
        const QString before = snapshot();
        auto monitor = wornMonitor();
        const Received again = receive(at(2025, 8, 22, 9, 0));
        ASSERT_TRUE(again.stored);
        EXPECT_EQ(again.stored->verdict, DownloadVerdict::ClosedBefore);
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_P(SimulatedReceive, AMonitorWithoutAKeyBecomesANewClosedExaminationOfThePatient) {
    for (const char* family : {"hex", "block"}) {
        SCOPED_TRACE(family);
        // A new patient for each family, so the examination is created for a patient with no
        // earlier rows.
        const int who = newPatient(QString::fromLatin1(family));
        {
            auto monitor = freshMonitor(family);
            // Key -1 programs the monitor with no examination key. The monitor is programmed
            // directly, without sendProtocol, so no Vizsgalat row is reserved.
            ProgramRequest request = programRequestFor(plan(), -1, {});
            ASSERT_TRUE(transferOn(line, TransferRequest::programming(request)).succeeded());
        }
        auto monitor = wornMonitor();
        const QDateTime now = at(2025, 8, 21, 9, 0);
        // Received for `who`, the patient the keyless monitor's examination must be attached to.
        const Received received = receive(now, who);
        ASSERT_TRUE(received.stored) << received.transfer.failureText().toStdString();
        const StoredDownload& stored = *received.stored;
        EXPECT_TRUE(stored.created);
        EXPECT_EQ(stored.vizsNev, 1);
        EXPECT_EQ(stored.betegAz, who);
        const Row exam = examination(stored.vizsAz);
        EXPECT_EQ(exam.text(u"VizsTipus"), QStringLiteral("Z"));
        EXPECT_EQ(exam.integer(u"LastMerSzam"), stored.stored);
        EXPECT_GT(stored.stored, 10);
        EXPECT_EQ(db().locateKey(u"VizsDay", stored.vizsAz)->text(u"MerTervNev"),
                  QStringLiteral("30/60/15 (24h)"));
        EXPECT_EQ(db().count(u"Napszak", {{"VizsAz", stored.vizsAz}}), 6);
        expectStoredAsSent(db(), stored.vizsAz, received, now, *received.transfer.family);
        EXPECT_EQ(periodTimesOf(db(), who).lastNumber, 1);
    }
}

TEST_P(SimulatedReceive, FailuresWornIntoPlannedSlotsAreNeverReadings) {
    // Every failure of the plan carries error code 9, which no letter stands for.
    {
        auto monitor = freshMonitor("block");
        send(patient);
    }
    auto monitor = wornMonitor({"--wear", "--error-code", "9"});
    const Received received = receive(at(2025, 8, 22, 9, 0));
    ASSERT_TRUE(received.stored);
    int failures = 0;
    // Counts the records that are planned measurement errors and have no nothing-measured bit.
    // These are the failures that carry the code given by --error-code.
    for (const MeasurementRecord& record : received.transfer.download.records)
        if (record.has(MeasurementRecord::kMeasurementError) &&
            record.has(MeasurementRecord::kPlanned) &&
            !record.has(MeasurementRecord::kNothingMeasured))
            ++failures;
    EXPECT_GE(failures, 3);
    EXPECT_EQ(received.stored->unknownErrorCodes, failures);
    for (const Row& row : db().measurements(received.stored->vizsAz)) {
        // The error code must never reach Systole as though it were a reading.
        EXPECT_NE(row.integer(u"Systole"), 9);
        // Rows with Esemeny 0 or 1 are checked as real readings: systolic above diastolic.
        if (row.integer(u"Esemeny") <= 1) {
            EXPECT_GT(row.integer(u"Systole"), row.integer(u"Diastole"));
        }
    }
}

TEST_P(SimulatedReceive, AnInterruptedProgrammingStoresNothingForAnyone) {
    for (const char* family : {"hex", "block"}) {
        SCOPED_TRACE(family);
        const int a = newPatient(QStringLiteral("A"));
        const int b = newPatient(QStringLiteral("B"));
        const int c = newPatient(QStringLiteral("C"));
        auto monitor = freshMonitor(family);
        const SentProtocol first = send(a);
        ASSERT_TRUE(first.succeeded());
        // Patient B's programming is cancelled once the monitor's memory was being written.
        const SentProtocol cancelled = send(b, plan(), std::nullopt, 3);
        ASSERT_EQ(cancelled.transfer.outcome, DeviceOutcome::Cancelled);
        ASSERT_TRUE(cancelled.transfer.program.monitorOverwritten);

        // Taken after both sends, so whatever the cancelled send wrote is in the baseline. Only
        // the receive's effect is measured.
        const QString before = snapshot();
        const Received received = receive(at(2025, 8, 22, 9, 0), c);
        EXPECT_EQ(received.transfer.outcome, DeviceOutcome::InterruptedProgramming);
        EXPECT_FALSE(received.stored);
        EXPECT_EQ(snapshot(), before);
        // No examination is created for C either, even though a monitor without a usable
        // programming would otherwise be stored as new.
        EXPECT_EQ(db().count(u"Vizsgalat", {{"BetegAz", c}}), 0);
    }
}

TEST_P(SimulatedReceive, ACancelAfterTheMonitorSentEverythingStoresNothing) {
    // The transfer window counts a Cancel that came after the monitor had sent everything as a
    // cancelled transfer. A download leaves the monitor's memory as it was, so storing nothing
    // keeps the database and the monitor in step: the next Receive stores it all.
    int vizsAz = -1;
    {
        auto monitor = freshMonitor("hex");
        vizsAz = send(patient).vizsAz;
    }
    auto monitor = wornMonitor();
    const QString before = snapshot();
    const Received late = receiveExamination(
        db(), {physician, patient}, MonitorTarget::configured(),
        [this](const TransferRequest& r) {
            // The transfer itself must succeed. Only the reported outcome is changed, so the test
            // checks that a Cancelled outcome alone keeps anything from being stored.
            TransferResult result = transferOn(line, r);
            EXPECT_TRUE(result.succeeded());
            result.outcome = DeviceOutcome::Cancelled; // as the window reports it
            return result;
        },
        [] { return at(2025, 8, 21, 9, 0); });
    EXPECT_FALSE(late.stored);
    EXPECT_EQ(snapshot(), before);
    // The monitor memory is unchanged by the cancelled download, so the same serving simulator
    // gives the full record set again. It must land in the examination that was sent.
    const Received next = receive(at(2025, 8, 21, 9, 0));
    ASSERT_TRUE(next.stored);
    EXPECT_GT(next.stored->stored, 10);
    EXPECT_EQ(next.stored->vizsAz, vizsAz);
}

TEST_P(SimulatedReceive, ABlockMonitorReadOverNewYearIsReadInTheNewYear) {
    // 2028 has the year bits 00: the monitor's clock, read in 2028 for an examination that
    // started in 2027, must not fall back to 2024.
    MeasurementPlan night;
    night.start = minuteStamp(2027, 12, 31, 22, 0);
    night.hours = 4;
    night.awakeInterval = 30;
    night.asleepInterval = 30;
    {
        auto monitor = freshMonitor("block");
        // Programs the monitor as though the computer read 2028-01-01 01:30, after the plan's
        // start.
        ASSERT_TRUE(send(patient, night, DeviceDateTime{2028, 1, 1, 1, 30, 0}).succeeded());
    }
    auto monitor = wornMonitor();
    const Received received = receive(at(2028, 1, 1, 3, 0));
    ASSERT_TRUE(received.stored) << received.transfer.failureText().toStdString();
    const ExamRecord& exam = received.transfer.download.exam;
    // The clock stamp read back may differ from the programmed 01:30 by at most 2 minutes, and it
    // must lie in 2028.
    EXPECT_LE(std::abs(exam.clockStamp - minuteStamp(2028, 1, 1, 1, 30)), 2)
        << formatStamp(exam.clockStamp).toStdString();
    EXPECT_EQ(received.transfer.download.impossibleDates, 0);
    // The plan's readings; the monitor's own records follow its end.
    QStringList times;
    for (const Row& row : db().measurements(received.stored->vizsAz))
        if (timeOf(row) <= at(2028, 1, 1, 2, 0))
            times << text(timeOf(row));
    // Half-hour readings from 22:00 to 02:00 inclusive: 22:00, 22:30, 23:00, 23:30, 00:00, 00:30,
    // 01:00, 01:30, 02:00. That makes 9, with midnight at index 4.
    ASSERT_EQ(times.size(), 9);
    EXPECT_EQ(times.front(), QStringLiteral("2027-12-31 22:00"));
    EXPECT_EQ(times[4], QStringLiteral("2028-01-01 00:00"));
    EXPECT_EQ(times.back(), QStringLiteral("2028-01-01 02:00"));
}

TEST_P(SimulatedReceive, ANightTheClocksGoForwardIsStoredAsTheMonitorMeasuredIt) {
    // In Europe 02:00 to 03:00 of 29 March 2026 never shows on the computer's clock.
    MeasurementPlan night;
    night.start = minuteStamp(2026, 3, 29, 1, 0);
    night.hours = 3;
    night.awakeInterval = 30;
    night.asleepInterval = 30;
    for (const char* family : {"hex", "block"}) {
        SCOPED_TRACE(family);
        {
            auto monitor = freshMonitor(family);
            // The programming clock is set to 00:55, five minutes before the plan starts at 01:00.
            ASSERT_TRUE(send(patient, night, DeviceDateTime{2026, 3, 29, 0, 55, 0}).succeeded());
        }
        auto monitor = wornMonitor();
        const Received received = receive(at(2026, 3, 29, 5, 0));
        ASSERT_TRUE(received.stored) << received.transfer.failureText().toStdString();
        // The plan's readings; the monitor's own records follow its end.
        QStringList times;
        for (const Row& row : db().measurements(received.stored->vizsAz))
            if (timeOf(row) <= at(2026, 3, 29, 4, 0))
                times << QString::number(row.integer(u"MeresSzam")) + QLatin1Char(' ') +
                             timeOf(row).toString(QStringLiteral("HH:mm"));
        // Seven half-hour readings numbered in order, including 02:00 and 02:30, with no gap or
        // repeat around the change.
        EXPECT_EQ(times, (QStringList{"1 01:00", "2 01:30", "3 02:00", "4 02:30", "5 03:00",
                                      "6 03:30", "7 04:00"}));
    }
}

// Instantiates SimulatedReceive's parameterised tests through the project's macro.
DIURNA_ON_BOTH_BACKENDS(SimulatedReceive);

namespace {

// Runs the CLI against the given home folder by prepending --home.
CliRun cli(const QString& home, const QStringList& args) {
    return runCli(QStringList{QStringLiteral("--home"), home} + args);
}

// dir comes first, so the three paths built from it are initialised after it exists.
struct CliBench {
    QTemporaryDir dir;
    QString home = dir.filePath(QStringLiteral("home"));
    QString line = dir.filePath(QStringLiteral("monitor"));
    QString memory = dir.filePath(QStringLiteral("monitor.state"));
    QStringList port() const { return {QStringLiteral("--port-path"), line}; }
    QStringList state() const { return {QStringLiteral("--state"), memory}; }
};

// The plan for `device program`: 24 hours from 2025-08-20 21:50, awake from 06:00 every 15
// minutes, and asleep from 22:00 every 30 minutes.
const QStringList kPlan{"--start",           "2025-08-20 21:50",
                        "--hours",           "24",
                        "--awake",           "06:00",
                        "--asleep",          "22:00",
                        "--awake-interval",  "15",
                        "--asleep-interval", "30"};

} // namespace

TEST(DownloadCommand, ReceivesWhatTheSendProgrammed) {
    CliBench bench;
    // The later commands name patient, physician and preset 1, which this test takes from the demo
    // data.
    ASSERT_EQ(cli(bench.home, {"demo"}).exitCode, 0);
    int vizsAz = -1;
    {
        SimulatorProcess monitor(bench.line, bench.state() + QStringList{"--family", "block"});
        ASSERT_TRUE(monitor.ready());
        const CliRun sent =
            cli(bench.home, QStringList{"program"} + bench.port() +
                                QStringList{"--patient", "1", "--physician", "1", "--preset", "1",
                                            "--start", "2025-08-20 21:50"});
        ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString();
        vizsAz = sent.out.trimmed().toInt();
    }
    ASSERT_EQ(SimulatorProcess::runOnce(bench.state() + QStringList{"--wear"}), 0);
    SimulatorProcess monitor(bench.line, bench.state());
    ASSERT_TRUE(monitor.ready());
    const CliRun first = cli(bench.home, QStringList{"download"} + bench.port());
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    // A successful download prints two words: the VizsAz and the number of measurements stored.
    const QStringList words = first.out.trimmed().split(QLatin1Char(' '));
    ASSERT_EQ(words.size(), 2) << first.out.toStdString();
    EXPECT_EQ(words[0].toInt(), vizsAz);
    EXPECT_GT(words[1].toInt(), 50);
    EXPECT_TRUE(first.err.isEmpty()) << first.err.toStdString();
    // Its planned end is long past: closed, and nothing more to store.
    const CliRun second = cli(bench.home, QStringList{"download"} + bench.port());
    EXPECT_EQ(second.exitCode, 0);
    // The repeat download still exits 0, reports 0 stored, and explains on stderr that the
    // examination is closed.
    EXPECT_EQ(second.out, QStringLiteral("%1 0\n").arg(vizsAz));
    EXPECT_TRUE(second.err.contains(QStringLiteral("closed"))) << second.err.toStdString();
}

// Backups taken by another process while the download runs hold the examination as it was
// before the download or as it is after it, never half of its readings.
TEST(DownloadCommand, BackupsDuringADownloadHoldTheExaminationWholeOrNotAtAll) {
    CliBench bench;
    ASSERT_EQ(cli(bench.home, {"demo"}).exitCode, 0);
    int vizsAz = -1;
    {
        SimulatorProcess monitor(bench.line, bench.state() + QStringList{"--family", "block"});
        ASSERT_TRUE(monitor.ready());
        const CliRun sent =
            cli(bench.home, QStringList{"program"} + bench.port() +
                                QStringList{"--patient", "1", "--physician", "1", "--preset", "1",
                                            "--start", "2025-08-20 21:50"});
        ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString();
        vizsAz = sent.out.trimmed().toInt();
    }
    ASSERT_EQ(SimulatorProcess::runOnce(bench.state() + QStringList{"--wear"}), 0);
    SimulatorProcess monitor(bench.line, bench.state());
    ASSERT_TRUE(monitor.ready());
    QProcess download;
    download.start(buildBinDir() + QStringLiteral("/diurna-cli"),
                   QStringList{"--home", bench.home, "download"} + bench.port());
    ASSERT_TRUE(download.waitForStarted());
    QStringList archives;
    // Takes backups back to back while the download runs, waiting at most 20 ms between them.
    // Archives are named b0.dbk, b1.dbk and so on from the current count.
    while (download.state() != QProcess::NotRunning) {
        const CliRun backup =
            cli(bench.home, {"backup", "--out",
                             bench.dir.filePath(QStringLiteral("b%1.dbk").arg(archives.size()))});
        ASSERT_EQ(backup.exitCode, 0) << backup.err.toStdString();
        archives << backup.out.trimmed();
        download.waitForFinished(20);
    }
    ASSERT_EQ(download.exitCode(), 0) << download.readAllStandardError().toStdString();
    // Taken after the download exited, so this archive holds the finished examination. Its count
    // is readings.back(), the reference used below.
    const CliRun last = cli(bench.home, {"backup", "--out", bench.dir.filePath("after.dbk")});
    ASSERT_EQ(last.exitCode, 0) << last.err.toStdString();
    archives << last.out.trimmed();

    std::vector<int> readings;
    for (const QString& archive : archives) {
        QTemporaryDir fresh;
        // Each archive is restored into its own empty home and opened there, so no restore sees
        // another's data.
        const CliRun restored = cli(fresh.path(), {"restore", archive});
        ASSERT_EQ(restored.exitCode, 0) << restored.err.toStdString();
        auto db = TDMVesp::open(HomeFolder::resolve(fresh.path()), ProgramSettings{});
        ASSERT_TRUE(db) << db.error().toStdString();
        // Every backup must hold the examination row, because programming created it before the
        // download began.
        ASSERT_EQ((*db)->count(u"Vizsgalat", {{QStringLiteral("VizsAz"), vizsAz}}), 1);
        readings.push_back((*db)->count(u"MerErtek", {{QStringLiteral("VizsAz"), vizsAz}}));
    }
    const int whole = readings.back();
    EXPECT_GT(whole, 50);
    for (const int count : readings)
        EXPECT_TRUE(count == 0 || count == whole) << count << " of " << whole;
}

TEST(DownloadCommand, AMonitorWithoutAKeyGoesToThePatientGivenOrSelected) {
    CliBench bench;
    ASSERT_EQ(cli(bench.home, {"demo"}).exitCode, 0);
    {
        SimulatorProcess monitor(bench.line, bench.state() + QStringList{"--family", "hex"});
        ASSERT_TRUE(monitor.ready());
        // --exam-key -1 leaves the monitor without an examination key.
        ASSERT_EQ(cli(bench.home, QStringList{"device", "program"} + bench.port() + kPlan +
                                      QStringList{"--exam-key", "-1"})
                      .exitCode,
                  0);
    }
    ASSERT_EQ(SimulatorProcess::runOnce(bench.state() + QStringList{"--wear"}), 0);
    SimulatorProcess monitor(bench.line, bench.state());
    ASSERT_TRUE(monitor.ready());
    const CliRun given = cli(bench.home, QStringList{"download"} + bench.port() +
                                             QStringList{"--patient", "1", "--physician", "1"});
    ASSERT_EQ(given.exitCode, 0) << given.err.toStdString();
    // With the patient given, the keyless monitor becomes examination 1.
    EXPECT_TRUE(given.out.startsWith(QStringLiteral("1 "))) << given.out.toStdString();
    // The demo patient is selected: the same monitor again becomes examination 2.
    const CliRun selected = cli(bench.home, QStringList{"download"} + bench.port());
    ASSERT_EQ(selected.exitCode, 0) << selected.err.toStdString();
    EXPECT_TRUE(selected.out.startsWith(QStringLiteral("2 "))) << selected.out.toStdString();
    // Both downloads read the same monitor memory, so the second words, the stored counts, must
    // match.
    EXPECT_EQ(selected.out.split(QLatin1Char(' ')).at(1), given.out.split(QLatin1Char(' ')).at(1));
}

TEST(DownloadCommand, BadUsageUnknownExaminationsAndNoMonitorStoreNothing) {
    CliBench bench;
    ASSERT_EQ(cli(bench.home, {"demo"}).exitCode, 0);
    struct Case {
        QStringList args;
        int exitCode;
        const char* says;
    };
    // Usage errors exit with 2, while a missing patient or an unanswered port exits with 1. stdout
    // stays empty in every case.
    const Case usage[] = {
        {{"--patient", "1"}, 2, "usage"},
        {{"--patient", "x", "--physician", "1"}, 2, "usage"},
        {{"--port", "31"}, 2, "--port"},
        {{"--patient", "7", "--physician", "1"}, 1, "patient 7 does not exist"},
        {{"--port-path", bench.dir.filePath(QStringLiteral("nothing"))}, 1, "no monitor answered"},
    };
    for (const Case& c : usage) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CliRun run = cli(bench.home, QStringList{"download"} + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    {
        SimulatorProcess monitor(bench.line, bench.state() + QStringList{"--family", "block"});
        ASSERT_TRUE(monitor.ready());
        // Programs the monitor with key 999, which has no Vizsgalat row, so the download must
        // refuse it with exit code 1.
        ASSERT_EQ(cli(bench.home, QStringList{"device", "program"} + bench.port() + kPlan +
                                      QStringList{"--exam-key", "999"})
                      .exitCode,
                  0);
    }
    ASSERT_EQ(SimulatorProcess::runOnce(bench.state() + QStringList{"--wear"}), 0);
    SimulatorProcess monitor(bench.line, bench.state());
    ASSERT_TRUE(monitor.ready());
    const CliRun unknown = cli(bench.home, QStringList{"download"} + bench.port());
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("examination 999 is not in the database")))
        << unknown.err.toStdString();
}
