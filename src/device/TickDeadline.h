#pragma once

#include "device/LinkClock.h"

namespace diurna {

// A deadline of n link ticks: the current tick plus n; it has expired once the current tick has
// reached it.
class TickDeadline {
  public:
    TickDeadline(const LinkClock& clock, int ticks) : clock_(&clock), at_(clock.tick() + ticks) {}
    bool expired() const { return clock_->tick() >= at_; }

  private:
    const LinkClock* clock_;
    int64_t at_;
};

} // namespace diurna
