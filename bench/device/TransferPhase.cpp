#include "TransferPhase.h"

#include "BenchMeasure.h"

#include <string>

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

void reportDownload(const char* family, const TransferPhase& download, size_t memoryBytes,
                    int baud) {
    const std::string name = std::string(family) + " download";
    const auto line = [&name](const char* what) { return name + what; };
    const double memory = static_cast<double>(memoryBytes);
    reportMeasure(line(", time").c_str(), download.seconds, "s");
    reportMeasure(line(", memory read").c_str(), memory, "bytes");
    if (memoryBytes > 0) {
        reportMeasure(line(", bytes on the wire per memory byte").c_str(),
                      static_cast<double>(download.sent + download.received) / memory, "ratio");
        reportMeasure(line(", memory rate against the line rate").c_str(),
                      100.0 * memory * 10.0 / baud / download.seconds, "%");
    }
    reportMeasure(line(", time over wire time").c_str(),
                  download.seconds / download.wireSeconds(baud), "ratio", "<= 1.1");
}

} // namespace diurna::bench
