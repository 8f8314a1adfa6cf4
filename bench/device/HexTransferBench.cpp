// Programs a hex-family monitor with the longest plan it takes (480 times, all passed), lets the
// simulator wear it, and reads the near-full memory back in bulk through the simulator paced at
// 9600 baud. Each data phase's time is compared with the wire time of the bytes exchanged (10
// bits a byte, one direction at a time). The program should add no waiting of its own beyond
// the protocol's pauses: aim at <= 1.1.
//
//   build/bench/bench_hex_transfer

#include "SimulatorProcess.h"
#include "TransferPhase.h"
#include "device/DeviceOperations.h"
#include "device/hex/HexLayout.h"
#include "examinations/ProgrammingRecords.h"
#include "frame/WallClock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <cstdio>

using namespace diurna;
using namespace diurna::bench;

namespace {

constexpr int kBaud = 9600;
constexpr int kIntervalMinutes = 5;

// 480 times five minutes apart, the last of them an hour ago.
ProgramRequest longestPastPlan() {
    const QDateTime now = wallClockNow();
    const MinuteStamp end = minuteStamp(now.date().year(), now.date().month(), now.date().day(),
                                        now.time().hour(), now.time().minute()) -
                            60;
    MeasurementPlan plan;
    plan.start = end - kIntervalMinutes * (kHexMaxPlanItems - 1);
    plan.hours = 48;
    plan.awakeInterval = kIntervalMinutes;
    plan.asleepInterval = kIntervalMinutes;
    ProgramRequest request;
    request.exam = examRecordForPlan(plan, 1);
    request.identification = identificationForProgramming();
    for (int i = 0; i < kHexMaxPlanItems; ++i)
        request.stamps.push_back(plan.start + kIntervalMinutes * i);
    return request;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString line = dir.filePath(QStringLiteral("monitor"));
    // Worn at every wake-up: the download finds every planned time measured.
    test::SimulatorProcess simulator(
        line, {QStringLiteral("--family"), QStringLiteral("hex"), QStringLiteral("--baud-throttle"),
               QString::number(kBaud), QStringLiteral("--wear-until"), QStringLiteral("now"),
               QStringLiteral("--state"), dir.filePath(QStringLiteral("state"))});
    if (!simulator.ready()) {
        std::fprintf(stderr, "the simulator did not start: %s\n",
                     qPrintable(simulator.firstLine()));
        return 1;
    }

    const ProgramRequest request = longestPastPlan();
    std::printf("hex family, %d planned times, %d baud, 10 bits a byte\n", kHexMaxPlanItems, kBaud);
    const TransferPhase program = measurePhase("program", line, [&](TransferContext& context) {
        return programMonitor(context, AnswerKind::Hex, request).succeeded();
    });
    size_t records = 0;
    size_t payload = 0;
    const TransferPhase download = measurePhase("download", line, [&](TransferContext& context) {
        const DownloadResult result = downloadMonitor(context, AnswerKind::Hex, {});
        records = result.records.size();
        payload = result.memoryDump.size();
        return result.succeeded();
    });
    const double programRatio = program.report(kBaud);
    const double downloadRatio = download.report(kBaud);
    const double worst = std::max(programRatio, downloadRatio);
    const TransferPhase both = program + download;
    both.report(kBaud);
    std::printf("records downloaded: %zu\n", records);
    std::printf("goal: ratio <= 1.1 -- %s\n", worst <= 1.1 ? "met" : "NOT met");
    reportDownload("hex", download, payload, kBaud);
    return both.succeeded ? 0 : 1;
}
