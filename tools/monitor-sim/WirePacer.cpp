#include "WirePacer.h"

#include <cerrno>
#include <thread>
#include <unistd.h>

namespace diurna::sim {
namespace {

void writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // the computer went away; the monitor has nobody to talk to
        data += n;
        size -= static_cast<size_t>(n);
    }
}

} // namespace

WirePacer::WirePacer(int baud) {
    if (baud > 0)
        byteTime_ = std::chrono::nanoseconds(10'000'000'000LL / baud);
}

WirePacer::Clock::time_point WirePacer::nextSlot(Clock::time_point notBefore) {
    lineFreeAt_ = std::max(lineFreeAt_, notBefore) + byteTime_;
    return lineFreeAt_;
}

void WirePacer::received(Clock::time_point arrival) {
    if (byteTime_.count() == 0)
        return;
    lastArrival_ = arrival;
    std::this_thread::sleep_until(nextSlot(arrival));
}

void WirePacer::send(int fd, std::span<const uint8_t> bytes) {
    if (byteTime_.count() == 0) {
        writeAll(fd, bytes.data(), bytes.size());
        return;
    }
    for (const uint8_t& byte : bytes) {
        // An answer follows what it answers at once.
        std::this_thread::sleep_until(nextSlot(lastArrival_));
        writeAll(fd, &byte, 1);
    }
}

} // namespace diurna::sim
