#pragma once

#include "device/LinkClock.h"

namespace diurna::test {

// A link clock that moves only when told to, or when something waits on it.
class ManualClock : public LinkClock {
  public:
    int64_t milliseconds() const override { return now_; }
    void sleep(int ms, const CancelFlag*) override { now_ += ms; }
    void advance(int64_t ms) { now_ += ms; }

  private:
    int64_t now_ = 1'000'000;
};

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
