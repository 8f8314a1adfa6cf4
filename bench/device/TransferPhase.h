#pragma once

#include "CountingLink.h"
#include "device/CancelFlag.h"
#include "device/Connection.h"
#include "device/SerialLinkOpener.h"
#include "device/SteadyLinkClock.h"
#include "device/TransferContext.h"

#include <QString>
#include <chrono>
#include <cstdio>

namespace diurna::bench {

// One data phase of a transfer: its time and the bytes that crossed the line.
struct TransferPhase {
    const char* name;
    double seconds;
    size_t sent;
    size_t received;
    bool succeeded;

    // The wire time of the bytes at `baud` (10 bits a byte, one direction at a time).
    double wireSeconds(int baud) const;
    // Prints the phase and returns its time over the wire time.
    double report(int baud) const;
    TransferPhase operator+(const TransferPhase& other) const;
};

// The table lines of a download (see reportMeasure): its time, how many bytes crossed the line
// for each byte of the monitor's memory it brought, the memory's rate against the line rate at
// `baud` (10 bits a byte), and its time over the wire time of its bytes (goal <= 1.1).
void reportDownload(const char* family, const TransferPhase& download, size_t memoryBytes,
                    int baud);

// Connects to the simulator on `line` (not timed) and times `run` on the connected link.
template <class Operation>
TransferPhase measurePhase(const char* name, const QString& line, Operation run) {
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

} // namespace diurna::bench
