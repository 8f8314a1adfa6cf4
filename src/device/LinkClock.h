#pragma once

#include <cstdint>

namespace diurna {

class CancelFlag;

// The monotonic clock the link measures its time-outs with. Tests put in one that skips waits,
// so the port search and the handshake run in milliseconds.
class LinkClock {
  public:
    static constexpr int kTickMs = 55;

    virtual ~LinkClock() = default;
    virtual int64_t milliseconds() const = 0;
    // Waits `ms` milliseconds; a raised cancel flag ends the wait early.
    virtual void sleep(int ms, const CancelFlag* cancel) = 0;

    // A link tick is 55 ms.
    int64_t tick() const { return milliseconds() / kTickMs; }
};

} // namespace diurna
