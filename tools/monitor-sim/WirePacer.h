#pragma once

#include <chrono>
#include <cstdint>
#include <span>

namespace diurna::sim {

// Paces the line as a serial wire of the given speed carries it: every byte, sent or received,
// takes ten bit times, one direction at a time. With no speed the line runs free.
class WirePacer {
  public:
    explicit WirePacer(int baud);

    using Clock = std::chrono::steady_clock;

    // A byte that reached us at `arrival`: waits until the wire would have delivered it.
    void received(Clock::time_point arrival);
    // Writes `bytes` to `fd`, each once the wire would have carried it.
    void send(int fd, std::span<const uint8_t> bytes);

  private:
    // Slots follow each other on the wire's own schedule, so that our late wake-ups from sleep
    // do not add up to a slower line.
    Clock::time_point nextSlot(Clock::time_point notBefore);

    std::chrono::nanoseconds byteTime_{0};
    Clock::time_point lineFreeAt_{};
    Clock::time_point lastArrival_{};
};

} // namespace diurna::sim
