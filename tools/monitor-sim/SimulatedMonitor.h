#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace diurna::sim {

// One monitor family's side of the line: bytes in, bytes out.
class SimulatedMonitor {
  public:
    virtual ~SimulatedMonitor() = default;
    // One byte arrived at `nowMs` (a monotonic time); what the monitor sends back goes to `out`.
    virtual void receive(uint8_t byte, int64_t nowMs, std::vector<uint8_t>& out) = 0;
    // The computer closed the port: the monitor goes back to sleep.
    virtual void lineClosed() = 0;

    // Called each time the computer wakes the monitor up, before it answers.
    std::function<void()> onWakeUp;
};

} // namespace diurna::sim
