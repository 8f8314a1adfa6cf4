#include "TransferPhase.h"

namespace diurna::bench {

double TransferPhase::wireSeconds(int baud) const {
    return static_cast<double>(sent + received) * 10.0 / baud;
}

double TransferPhase::report(int baud) const {
    const double wire = wireSeconds(baud);
    const double ratio = seconds / wire;
    std::printf("%-9s %s  %8.3f s  %6zu bytes out  %6zu bytes in  wire %8.3f s  ratio %.3f\n", name,
                succeeded ? "ok    " : "FAILED", seconds, sent, received, wire, ratio);
    return ratio;
}

TransferPhase TransferPhase::operator+(const TransferPhase& other) const {
    return {"both", seconds + other.seconds, sent + other.sent, received + other.received,
            succeeded && other.succeeded};
}

} // namespace diurna::bench
