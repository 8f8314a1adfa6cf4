// Programming a monitor for a new examination through the monitor simulator on a
// pseudo-terminal, the way the Send of the protocol set-up and `diurna-cli program` do it: what
// the monitor holds afterwards, and what the database holds after a success, a failure part of
// the way, and a program killed during its transfer.

#include "CliRunner.h"
#include "DatabaseTest.h"
#include "SimulatorProcess.h"
#include "SkippingClock.h"
#include "TestHome.h"
#include "database/DataModule.h"
#include "database/DayCount.h"
#include "device/CancelFlag.h"
#include "device/DeviceTransfer.h"
#include "device/SerialLinkOpener.h"
#include "device/records/EventLetter.h"
#include "device/records/StampText.h"
#include "examinations/ExaminationState.h"
#include "examinations/MeasurementTimes.h"
#include "examinations/PeriodTimes.h"
#include "examinations/PresetStore.h"
#include "examinations/ProtocolSend.h"
#include "examinations/ReservationLocks.h"
#include "examinations/TimeSteps.h"
#include "examinations/WallClockStamp.h"
#include "frame/WallClock.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

using namespace diurna;
using namespace diurna::test;

namespace {

// One transfer on the simulator's line, as the transfer window runs it.
TransferResult transferOn(const QString& line, TransferRequest request) {
    request.target = MonitorTarget::devicePath(line);
    SerialLinkOpener opener;
    SkippingClock clock;
    CancelFlag cancel;
    LinkEvents events;
    return runDeviceTransfer(PortSearch{}, request, opener, clock, cancel, events);
}

// The planned times the monitor measured (a planned time with nothing measured carries no
// planned flag of its own).
QStringList plannedTimes(const DownloadResult& download) {
    QStringList planned;
    for (const MeasurementRecord& record : download.records)
        if ((record.flags & 8) || eventLetter(record) == '-')
            planned << formatStamp(record.stamp);
    return planned;
}

QStringList texts(const std::vector<MinuteStamp>& stamps) {
    QStringList out;
    for (MinuteStamp stamp : stamps)
        out << formatStamp(stamp);
    return out;
}

class SimulatedSend : public DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        physician = post("VizsOrv", {{"VezetekNev", QStringLiteral("Szabó")},
                                     {"KeresztNev", QStringLiteral("Éva")},
                                     {"Pecsetszam", QStringLiteral("1")}})
                        .key();
        patient = post("Beteg", {{"VizsOrvAz", physician},
                                 {"VezetekNev", QStringLiteral("Kiss")},
                                 {"KeresztNev", QStringLiteral("Anna")},
                                 {"Mandzsetta", 2},
                                 {"F_Hatarertek", 200}})
                      .key();
        presets = ensurePresets(db(), physician);
        locks = reservationLocksFor(db());
    }
    void TearDown() override {
        locks.reset();
        DatabaseTest::TearDown();
    }

    // Standard 3 (30/60/15) on the patient's period times, from 21:50.
    MeasurementPlan plan() {
        const PeriodTimes times = periodTimesOf(db(), patient);
        MeasurementPlan p;
        p.start = minuteStamp(2025, 8, 20, 21, 50);
        p.hours = 24;
        p.awakeStart = times.awakeStart;
        p.asleepStart = {23, 0};
        p.awakeInterval = 30;
        p.asleepInterval = 60;
        p.specialOn = true;
        p.specialStart = times.specialStart;
        p.specialEnd = times.specialEnd;
        p.specialInterval = 15;
        return p;
    }
    SentProtocol send() {
        ProtocolSend request{physician, patient, presets[2], plan(), {}};
        auto sent = sendProtocol(
            db(), *locks, request, [this](const TransferRequest& r) { return transferOn(line, r); },
            [] { return wallClock(QDate(2025, 8, 20), QTime(21, 45)); });
        EXPECT_TRUE(std::holds_alternative<SentProtocol>(sent));
        return std::get<SentProtocol>(sent);
    }
    QString state(int vizsAz) { return db().locateKey(u"Vizsgalat", vizsAz)->text(u"VizsTipus"); }
    int rowsOf(int vizsAz) {
        const QVariant key = vizsAz;
        return db().count(u"Vizsgalat", {{"VizsAz", key}}) +
               db().count(u"VizsDay", {{"VizsAz", key}}) +
               db().count(u"Napszak", {{"VizsAz", key}});
    }

    QTemporaryDir dir;
    QString line = dir.filePath(QStringLiteral("monitor"));
    QString memory = dir.filePath(QStringLiteral("monitor.state"));
    int physician = -1;
    int patient = -1;
    std::vector<Preset> presets;
    std::unique_ptr<ReservationLocks> locks;
};

} // namespace

TEST_P(SimulatedSend, TheMonitorHoldsThePlanOfTheStoredExamination) {
    for (const char* family : {"hex", "block"}) {
        SCOPED_TRACE(family);
        QFile::remove(memory);
        SentProtocol sent;
        {
            SimulatorProcess monitor(line, {"--state", memory, "--family", family});
            ASSERT_TRUE(monitor.ready()) << monitor.firstLine().toStdString();
            sent = send();
            ASSERT_TRUE(sent.succeeded()) << sent.transfer.failureText().toStdString();
        }
        const Row exam = *db().locateKey(u"Vizsgalat", sent.vizsAz);
        EXPECT_EQ(exam.text(u"MuszTipus"), QStringLiteral("D"));
        EXPECT_EQ(exam.text(u"VizsTipus"), QStringLiteral("L"));
        EXPECT_EQ(db().count(u"Napszak", {{"VizsAz", sent.vizsAz}}), 6);

        ASSERT_EQ(SimulatorProcess::runOnce({"--state", memory, "--wear"}), 0);
        SimulatorProcess monitor(line, {"--state", memory});
        ASSERT_TRUE(monitor.ready());
        const TransferResult read = transferOn(line, TransferRequest::downloading());
        ASSERT_TRUE(read.succeeded()) << read.failureText().toStdString();
        const ExamRecord& held = read.download.exam;
        EXPECT_EQ(held.examKey, sent.vizsAz);
        EXPECT_EQ(held.planStamp, stampOfWallClock(fromDayCount(exam.dayCount(u"StartIdo"))));
        const Row protocol = *db().locateKey(u"VizsDay", sent.vizsAz);
        EXPECT_EQ(held.hours, protocol.integer(u"VisIdo"));
        EXPECT_EQ(held.awakeInterval, protocol.integer(u"AktInter"));
        EXPECT_EQ(held.asleepInterval, protocol.integer(u"PaszInter"));
        EXPECT_EQ(held.specialInterval, protocol.integer(u"SpecInter"));
        EXPECT_EQ(held.asleepStart, dayTimeOfDayCount(protocol.dayCount(u"PaszKez")));
        EXPECT_EQ(held.specialEnd, dayTimeOfDayCount(protocol.dayCount(u"SpecVeg")));
        EXPECT_TRUE(held.specialOn);
        EXPECT_EQ(plannedTimes(read.download), texts(measurementTimes(plan())));
    }
}

TEST_P(SimulatedSend, SendingTwiceBeforeADownloadKeepsTheNumberAndOneExamination) {
    SimulatorProcess monitor(line, {"--state", memory, "--family", "hex"});
    ASSERT_TRUE(monitor.ready());
    const SentProtocol first = send();
    const SentProtocol second = send();
    ASSERT_TRUE(first.succeeded() && second.succeeded());
    EXPECT_EQ(first.vizsNev, 1);
    EXPECT_EQ(second.vizsNev, 1);
    EXPECT_EQ(rowsOf(first.vizsAz), 0);
    EXPECT_EQ(db().count(u"Vizsgalat"), 1);
    EXPECT_EQ(db().count(u"VizsDay"), 1);
    EXPECT_EQ(db().count(u"Napszak"), 6);
    EXPECT_EQ(periodTimesOf(db(), patient).lastNumber, 1);
    const TransferResult read = transferOn(line, TransferRequest::downloading());
    EXPECT_EQ(read.download.exam.examKey, second.vizsAz);
}

TEST_P(SimulatedSend, AFailureAfterTheMonitorWasWrittenClosesThePreviousExamination) {
    const struct {
        const char* family;
        const char* fault;
        const char* value;
        DeviceOutcome outcome;
    } cases[] = {
        // A page of the plan never crosses.
        {"hex", "--failing-page", "20", DeviceOutcome::TransferFailed},
        // The memory test fails after the programming mark was written.
        {"block", "--bad-memory", nullptr, DeviceOutcome::MemoryTestFailed},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        QFile::remove(memory);
        int previous = -1;
        {
            SimulatorProcess monitor(line, {"--state", memory, "--family", c.family});
            ASSERT_TRUE(monitor.ready());
            const SentProtocol sent = send();
            ASSERT_TRUE(sent.succeeded()) << sent.transfer.failureText().toStdString();
            previous = sent.vizsAz;
            number = sent.vizsNev;
        }
        QStringList faulty{"--state", memory, c.fault};
        if (c.value)
            faulty << c.value;
        SimulatorProcess failing(line, faulty);
        ASSERT_TRUE(failing.ready());
        const SentProtocol failed = send();
        EXPECT_EQ(failed.transfer.outcome, c.outcome);
        EXPECT_TRUE(failed.transfer.program.monitorOverwritten);
        EXPECT_EQ(rowsOf(failed.vizsAz), 0);
        EXPECT_EQ(state(previous), QStringLiteral("Z"));
        EXPECT_EQ(periodTimesOf(db(), patient).lastNumber, number);
    }
    // Each failure closed its predecessor; the next Send after a closed one moves the number on.
    EXPECT_EQ(number, 2);
    EXPECT_EQ(db().count(u"Vizsgalat"), 2);
}

TEST_P(SimulatedSend, NoMonitorLeavesThePreviousExaminationAsItWas) {
    int previous = -1;
    {
        SimulatorProcess monitor(line, {"--state", memory, "--family", "block"});
        ASSERT_TRUE(monitor.ready());
        previous = send().vizsAz;
    }
    const SentProtocol nobody = send();
    EXPECT_EQ(nobody.transfer.outcome, DeviceOutcome::NoMonitor);
    EXPECT_FALSE(nobody.transfer.program.monitorOverwritten);
    EXPECT_EQ(rowsOf(nobody.vizsAz), 0);
    EXPECT_EQ(state(previous), QStringLiteral("L"));
    EXPECT_EQ(db().count(u"Vizsgalat"), 1);
}

DIURNA_ON_BOTH_BACKENDS(SimulatedSend);

namespace {

CliRun cli(const QString& home, const QStringList& args) {
    return runCli(QStringList{QStringLiteral("--home"), home} + args);
}

struct CliBench {
    QTemporaryDir dir;
    QString home = dir.filePath(QStringLiteral("home"));
    QString line = dir.filePath(QStringLiteral("monitor"));
    QString memory = dir.filePath(QStringLiteral("monitor.state"));
    QStringList port() const { return {QStringLiteral("--port-path"), line}; }
};

std::unique_ptr<TDMVesp> openDatabase(const QString& home) {
    auto folder = openHomeFolder(home);
    auto db = TDMVesp::open(*folder, ProgramSettings{});
    return db ? std::move(*db) : nullptr;
}

} // namespace

TEST(ProgramCommand, TheDemoClinicIsProgrammedFromTheCommandLine) {
    CliBench bench;
    const CliRun demo = cli(bench.home, {"demo"});
    ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    EXPECT_EQ(demo.out, QStringLiteral("physician 1, patient 1\n"));
    EXPECT_EQ(cli(bench.home, {"demo"}).out,
              QStringLiteral("the database holds physicians or patients; nothing added\n"));

    SimulatorProcess monitor(bench.line, {"--state", bench.memory, "--family", "hex"});
    ASSERT_TRUE(monitor.ready());
    const QStringList program = QStringList{"program"} + bench.port() +
                                QStringList{"--patient", "1", "--physician", "1", "--preset", "3"};
    const CliRun sent = cli(bench.home, program + QStringList{"--start", "2025-08-20 21:50"});
    ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    const int vizsAz = sent.out.trimmed().toInt();
    EXPECT_GT(vizsAz, 0);
    const CliRun read = cli(bench.home, QStringList{"device", "download"} + bench.port());
    EXPECT_TRUE(read.out.contains(QStringLiteral("\"examKey\": %1,").arg(vizsAz)))
        << read.out.toStdString();
    EXPECT_TRUE(read.out.contains(QStringLiteral("\"specialInterval\": 15,")));

    // Without --start the examination starts four minutes from now.
    const QDateTime before = earliestStart(wallClockNow());
    const CliRun now = cli(bench.home, program);
    ASSERT_EQ(now.exitCode, 0) << now.err.toStdString();
    auto db = openDatabase(bench.home);
    ASSERT_TRUE(db);
    const Row exam = *db->locateKey(u"Vizsgalat", now.out.trimmed().toInt());
    const QDateTime start = fromDayCount(exam.dayCount(u"StartIdo"));
    EXPECT_GE(wallClock(start.date(), start.time()), before);
    EXPECT_LE(wallClock(start.date(), start.time()), before.addSecs(120));
    EXPECT_EQ(exam.integer(u"VizsNev"), 1); // the first one, never downloaded, was replaced
    EXPECT_EQ(db->count(u"Vizsgalat"), 1);
}

TEST(ProgramCommand, BadArgumentsAndUnknownRowsSendNothing) {
    CliBench bench;
    ASSERT_EQ(cli(bench.home, {"demo"}).exitCode, 0);
    const QStringList port{"--port-path", bench.line};
    struct Case {
        QStringList args;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {{"--physician", "1", "--preset", "1"}, 2, "usage"},
        {{"--patient", "1", "--physician", "1", "--preset", "x"}, 2, "usage"},
        {{"--patient", "1", "--physician", "1", "--preset", "1", "--start", "2025-02-30 10:00"},
         2,
         "--start"},
        {{"--patient", "9", "--physician", "1", "--preset", "1"}, 1, "patient 9 does not exist"},
        {{"--patient", "1", "--physician", "9", "--preset", "1"}, 1, "physician 9 does not exist"},
        {{"--patient", "1", "--physician", "1", "--preset", "99"}, 1, "preset 99 does not exist"},
        {{"--patient", "1", "--physician", "1", "--preset", "1"}, 1, "no monitor answered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CliRun run = cli(bench.home, QStringList{"program"} + port + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.says))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    auto db = openDatabase(bench.home);
    EXPECT_EQ(db->count(u"Vizsgalat"), 0);
}

TEST(ProgramCommand, ASendKilledDuringItsTransferIsCleanedUpByTheNextOne) {
    CliBench bench;
    ASSERT_EQ(cli(bench.home, {"demo"}).exitCode, 0);
    const QStringList program = QStringList{"--home", bench.home, "program"} + bench.port() +
                                QStringList{"--patient", "1", "--physician", "1", "--preset", "1"};
    auto db = openDatabase(bench.home);
    ASSERT_TRUE(db);
    {
        // A slow line, so that the transfer is still running when the program is killed.
        SimulatorProcess slow(
            bench.line, {"--state", bench.memory, "--family", "hex", "--baud-throttle", "1200"});
        ASSERT_TRUE(slow.ready());
        QProcess killed;
        killed.start(buildBinDir() + QStringLiteral("/diurna-cli"), program);
        ASSERT_TRUE(killed.waitForStarted());
        QElapsedTimer clock;
        clock.start();
        while (db->count(u"Vizsgalat") == 0 && clock.elapsed() < 20000)
            QThread::msleep(20);
        ASSERT_EQ(db->count(u"Vizsgalat"), 1) << "the Send never reserved its row";
        ::kill(static_cast<pid_t>(killed.processId()), SIGKILL);
        killed.waitForFinished();
    }
    const Row left = *db->select(u"Vizsgalat").rows().begin();
    EXPECT_TRUE(left.isNull(u"MuszTipus")); // a reservation, not an examination

    SimulatorProcess monitor(bench.line, {"--state", bench.memory});
    ASSERT_TRUE(monitor.ready());
    const CliRun next = runCli(program);
    ASSERT_EQ(next.exitCode, 0) << next.err.toStdString();
    EXPECT_EQ(db->count(u"Vizsgalat"), 1);
    EXPECT_FALSE(db->locateKey(u"Vizsgalat", left.key()));
    EXPECT_EQ(db->locateKey(u"Vizsgalat", next.out.trimmed().toInt())->integer(u"VizsNev"), 1);
}
