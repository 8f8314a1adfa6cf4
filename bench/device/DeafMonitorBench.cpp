// A monitor that stops answering part-way through a programming (a cable pulled): how long the
// program takes to give up, for each family and each point where the silence starts. The
// simulator goes deaf after 40, 400 and 1500 bytes of the transfer (the wake-up string counts).
// Goal: every case ends with the no-answer outcome in under 30 s.
//
//   build/bench/bench_deaf_monitor

#include "BenchMeasure.h"
#include "SimulatorProcess.h"
#include "TransferPhase.h"
#include "device/DeviceOperations.h"
#include "examinations/MeasurementTimes.h"
#include "examinations/ProgrammingRecords.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace diurna;
using namespace diurna::bench;

namespace {

constexpr double kGoalSeconds = 30.0;

ProgramRequest programming() {
    MeasurementPlan plan;
    plan.start = minuteStamp(2025, 8, 20, 21, 50);
    plan.hours = 48;
    plan.awakeInterval = 10;
    plan.asleepInterval = 20;
    ProgramRequest request;
    request.exam = examRecordForPlan(plan, 1);
    request.identification = identificationForProgramming();
    request.stamps = measurementTimes(plan);
    return request;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const ProgramRequest request = programming();
    bool met = true;
    std::printf("a monitor going deaf part-way through a programming\n");
    for (const AnswerKind family : {AnswerKind::Block, AnswerKind::Hex}) {
        double slowest = 0;
        for (const int afterBytes : {40, 400, 1500}) {
            QTemporaryDir dir;
            const QString line = dir.filePath(QStringLiteral("monitor"));
            test::SimulatorProcess simulator(
                line, {QStringLiteral("--family"),
                       family == AnswerKind::Hex ? QStringLiteral("hex") : QStringLiteral("block"),
                       QStringLiteral("--deaf-after"), QString::number(afterBytes)});
            if (!simulator.ready()) {
                std::fprintf(stderr, "the simulator did not start: %s\n",
                             qPrintable(simulator.firstLine()));
                return 1;
            }
            DeviceOutcome outcome = DeviceOutcome::Done;
            const TransferPhase phase =
                measurePhase("program", line, [&](TransferContext& context) {
                    outcome = programMonitor(context, family, request).outcome;
                    return outcome == DeviceOutcome::NoAnswer;
                });
            const bool ok = phase.succeeded && phase.seconds < kGoalSeconds;
            slowest = std::max(slowest, phase.seconds);
            met = met && ok;
            std::printf("%-5s deaf after %4d bytes: %6.2f s, %5zu bytes out, %5zu in, "
                        "outcome %d %s\n",
                        family == AnswerKind::Hex ? "hex" : "block", afterBytes, phase.seconds,
                        phase.sent, phase.received, static_cast<int>(outcome),
                        ok ? "" : "(NOT met)");
        }
        reportMeasure(family == AnswerKind::Hex
                          ? "hex programming, giving up on a monitor gone silent (slowest)"
                          : "block programming, giving up on a monitor gone silent (slowest)",
                      slowest, "s", "< 30");
    }
    std::printf("goal: no answer in under %.0f s -- %s\n", kGoalSeconds, met ? "met" : "NOT met");
    return met ? 0 : 1;
}
