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

    // A byte has arrived: waits until the wire would have delivered it.
    void received();
    // Writes `bytes` to `fd`, each once the wire would have carried it.
    void send(int fd, std::span<const uint8_t> bytes);

  private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point nextSlot();

    std::chrono::nanoseconds byteTime_{0};
    Clock::time_point lineFreeAt_{};
};

} // namespace diurna::sim
