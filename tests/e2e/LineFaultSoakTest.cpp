// Downloads through a noisy line: the simulator on a pseudo-terminal damages answers at random,
// at most one changed, dropped, stray or noise byte an answer. Every download must then either
// hand back exactly the records of a clean download of the same monitor, or fail with no records
// at all (so nothing can be stored); a wrong value must never come through.
// DIURNA_SOAK_ROUNDS sets the downloads per family (a few by default; thousands for a soak).

#include "SimulatorProcess.h"
#include "SkippingClock.h"
#include "device/CancelFlag.h"
#include "device/DeviceTransfer.h"
#include "device/SerialLinkOpener.h"
#include "examinations/MeasurementPlan.h"
#include "examinations/MeasurementTimes.h"
#include "examinations/ProgrammingRecords.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace diurna;
using namespace diurna::test;

namespace {

TransferResult transferOn(const QString& line, TransferRequest request) {
    request.target = MonitorTarget::devicePath(line);
    SerialLinkOpener opener;
    SkippingClock clock;
    CancelFlag cancel;
    LinkEvents quiet;
    return runDeviceTransfer(PortSearch{}, request, opener, clock, cancel, quiet);
}

MeasurementPlan plan() {
    MeasurementPlan p;
    p.start = minuteStamp(2025, 8, 20, 21, 50);
    p.hours = 24;
    p.awakeStart = {6, 0};
    p.asleepStart = {23, 0};
    p.awakeInterval = 30;
    p.asleepInterval = 60;
    return p;
}

int rounds() {
    const int asked = qEnvironmentVariableIntValue("DIURNA_SOAK_ROUNDS");
    return asked > 0 ? asked : 3;
}

class LineFaultSoak : public ::testing::TestWithParam<const char*> {
  protected:
    // Programmed and worn; the records of a clean download.
    std::vector<MeasurementRecord> wornMonitor() {
        {
            SimulatorProcess monitor(line, {"--state", memory, "--family", GetParam()});
            EXPECT_TRUE(monitor.ready()) << monitor.firstLine().toStdString();
            ProgramRequest request;
            request.exam = examRecordForPlan(plan(), 17);
            request.identification = identificationForProgramming();
            request.stamps = measurementTimes(plan());
            request.computerClock = [] { return DeviceDateTime{2025, 8, 20, 21, 45, 30}; };
            const TransferResult programmed =
                transferOn(line, TransferRequest::programming(request));
            EXPECT_TRUE(programmed.succeeded()) << programmed.failureText().toStdString();
        }
        QString errors;
        EXPECT_EQ(SimulatorProcess::runOnce({"--state", memory, "--wear"}, &errors), 0)
            << errors.toStdString();
        SimulatorProcess monitor(line, {"--state", memory});
        EXPECT_TRUE(monitor.ready()) << monitor.firstLine().toStdString();
        const TransferResult clean = transferOn(line, TransferRequest::downloading());
        EXPECT_TRUE(clean.succeeded()) << clean.failureText().toStdString();
        return clean.download.records;
    }

    QTemporaryDir dir;
    QString line = dir.filePath(QStringLiteral("monitor"));
    QString memory = dir.filePath(QStringLiteral("monitor.state"));
};

} // namespace

TEST_P(LineFaultSoak, EveryDownloadIsExactOrFailsWithNothing) {
    const std::vector<MeasurementRecord> expected = wornMonitor();
    ASSERT_FALSE(expected.empty());
    int exact = 0;
    for (int round = 1; round <= rounds(); ++round) {
        SCOPED_TRACE("fault seed " + std::to_string(round));
        SimulatorProcess monitor(line, {"--state", memory, "--fault-percent", "3", "--fault-seed",
                                        QString::number(round)});
        ASSERT_TRUE(monitor.ready()) << monitor.firstLine().toStdString();
        const TransferResult result = transferOn(line, TransferRequest::downloading());
        if (result.succeeded()) {
            ++exact;
            EXPECT_EQ(result.download.records, expected);
        } else {
            EXPECT_TRUE(result.download.records.empty()) << result.failureText().toStdString();
        }
    }
    // The retries carry a line this noisy: most downloads come through.
    EXPECT_GE(exact * 2, rounds());
}

INSTANTIATE_TEST_SUITE_P(BothFamilies, LineFaultSoak, ::testing::Values("block", "hex"));
