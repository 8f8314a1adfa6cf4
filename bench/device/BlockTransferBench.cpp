// Programs and downloads a full block-family memory through the simulator paced at 9600 baud,
// and compares the time of each data phase with the wire time of the bytes exchanged (10 bits a
// byte, one direction at a time). The program should add no waiting of its own: aim at <= 1.1.
//
//   build/bench/bench_block_transfer [BLOCKS]

#include "SimulatorProcess.h"
#include "device/CancelFlag.h"
#include "device/Connection.h"
#include "device/DeviceOperations.h"
#include "device/LinkClock.h"
#include "device/SerialLinkOpener.h"
#include "device/SteadyLinkClock.h"
#include "examinations/MeasurementTimes.h"
#include "examinations/ProgrammingRecords.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

using namespace diurna;

namespace {

constexpr int kBaud = 9600;

// Counts the bytes that cross the link.
class CountingLink : public ByteLink {
  public:
    explicit CountingLink(ByteLink& inner) : inner_(inner) {}
    size_t sent = 0;
    size_t received = 0;

    Outcome configureLine(std::optional<int> baud) override { return inner_.configureLine(baud); }
    void setTimeouts(const LinkTimeouts& timeouts) override { inner_.setTimeouts(timeouts); }
    void watchCancel(const CancelFlag* cancel) override { inner_.watchCancel(cancel); }
    bool write(std::span<const uint8_t> bytes) override {
        sent += bytes.size();
        return inner_.write(bytes);
    }
    using ByteLink::write;
    size_t read(std::span<uint8_t> buffer) override {
        const size_t got = inner_.read(buffer);
        received += got;
        return got;
    }
    bool flush() override { return inner_.flush(); }
    void discardInput() override { inner_.discardInput(); }
    Outcome setDtr(bool on) override { return inner_.setDtr(on); }
    Outcome setRts(bool on) override { return inner_.setRts(on); }
    void close() override { inner_.close(); }
    QString lastError() const override { return inner_.lastError(); }

  private:
    ByteLink& inner_;
};

struct Phase {
    const char* name;
    double seconds;
    size_t sent;
    size_t received;
    bool succeeded;
};

template <class Operation> Phase measure(const char* name, const QString& line, Operation run) {
    SerialLinkOpener opener;
    SteadyLinkClock clock;
    CancelFlag cancel;
    LinkEvents events;
    Connection connection(opener, clock, cancel, events, false);
    auto connected = connection.tryPort({0, line});
    if (!connected) {
        std::fprintf(stderr, "%s: no monitor answered on %s\n", name, qPrintable(line));
        return {name, 0, 0, 0, false};
    }
    CountingLink counting(*connected->link);
    TransferContext context{counting, clock, cancel, events};
    const auto started = std::chrono::steady_clock::now();
    const bool succeeded = run(context);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
    connected->link->close();
    return {name, spent.count(), counting.sent, counting.received, succeeded};
}

double report(const Phase& phase) {
    const size_t bytes = phase.sent + phase.received;
    const double wire = static_cast<double>(bytes) * 10.0 / kBaud;
    const double ratio = phase.seconds / wire;
    std::printf("%-9s %s  %8.3f s  %6zu bytes out  %6zu bytes in  wire %8.3f s  ratio %.3f\n",
                phase.name, phase.succeeded ? "ok    " : "FAILED", phase.seconds, phase.sent,
                phase.received, wire, ratio);
    return ratio;
}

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
    const Phase program = measure("program", line, [&](TransferContext& context) {
        return programMonitor(context, AnswerKind::Block, request).succeeded();
    });
    const Phase download = measure("download", line, [&](TransferContext& context) {
        return downloadMonitor(context, AnswerKind::Block, {}).succeeded();
    });
    const double programRatio = report(program);
    const double downloadRatio = report(download);
    const double worst = std::max(programRatio, downloadRatio);
    const Phase both{"both", program.seconds + download.seconds, program.sent + download.sent,
                     program.received + download.received, program.succeeded && download.succeeded};
    report(both);
    std::printf("goal: ratio <= 1.1 -- %s\n", worst <= 1.1 ? "met" : "NOT met");
    return both.succeeded ? 0 : 1;
}
