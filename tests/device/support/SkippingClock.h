#pragma once

#include "device/LinkClock.h"

namespace diurna::test {

// Real time for the monitor's answers, no time for the program's own pauses: a real simulator
// on a pseudo-terminal answers at once, and the waits of the port search cost nothing.
class SkippingClock : public LinkClock {
  public:
    int64_t milliseconds() const override;
    void sleep(int ms, const CancelFlag*) override { skipped_ += ms; }
    int64_t skipped() const { return skipped_; }

  private:
    int64_t skipped_ = 0;
};

} // namespace diurna::test
