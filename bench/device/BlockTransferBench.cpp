// Programs and downloads a full block-family memory through the simulator paced at 9600 baud,
// and compares the time of each data phase with the wire time of the bytes exchanged (10 bits a
// byte, one direction at a time). The program should add no waiting of its own: aim at <= 1.1.
//
//   build/bench/bench_block_transfer [BLOCKS]

#include "SimulatorProcess.h"
#include "TransferPhase.h"
#include "device/DeviceOperations.h"
#include "examinations/MeasurementTimes.h"
#include "examinations/ProgrammingRecords.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace diurna;
using namespace diurna::bench;

namespace {

constexpr int kBaud = 9600;

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int blocks = argc > 1 ? std::atoi(argv[1]) : 300;
    QTemporaryDir dir;
    const QString line = dir.filePath(QStringLiteral("monitor"));
    test::SimulatorProcess simulator(line, {QStringLiteral("--baud-throttle"),
                                            QString::number(kBaud), QStringLiteral("--blocks"),
                                            QString::number(blocks), QStringLiteral("--state"),
                                            dir.filePath(QStringLiteral("state"))});
    if (!simulator.ready()) {
        std::fprintf(stderr, "the simulator did not start: %s\n",
                     qPrintable(simulator.firstLine()));
        return 1;
    }

    // The longest plan the rule gives: 400 times.
    MeasurementPlan plan;
    plan.start = minuteStamp(2025, 8, 20, 8, 0);
    plan.hours = 48;
    plan.awakeInterval = 5;
    plan.asleepInterval = 5;
    ProgramRequest request;
    request.exam = examRecordForPlan(plan, 1);
    request.identification = identificationForProgramming();
    request.stamps = measurementTimes(plan);

    std::printf("block family, %d blocks of memory F, %d baud, 10 bits a byte\n", blocks, kBaud);
    const TransferPhase program = measurePhase("program", line, [&](TransferContext& context) {
        return programMonitor(context, AnswerKind::Block, request).succeeded();
    });
    size_t payload = 0;
    const TransferPhase download = measurePhase("download", line, [&](TransferContext& context) {
        const DownloadResult result = downloadMonitor(context, AnswerKind::Block, {});
        payload = result.memoryDump.size();
        return result.succeeded();
    });
    const double programRatio = program.report(kBaud);
    const double downloadRatio = download.report(kBaud);
    const double worst = std::max(programRatio, downloadRatio);
    const TransferPhase both = program + download;
    both.report(kBaud);
    std::printf("goal: ratio <= 1.1 -- %s\n", worst <= 1.1 ? "met" : "NOT met");
    reportDownload("block", download, payload, kBaud);
    return both.succeeded ? 0 : 1;
}
