#pragma once

#include "device/LinkClock.h"

namespace diurna {

// The real steady clock.
class SteadyLinkClock : public LinkClock {
  public:
    int64_t milliseconds() const override;
    void sleep(int ms, const CancelFlag* cancel) override;
};

} // namespace diurna
