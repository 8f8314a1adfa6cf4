#pragma once

#include "BlockMonitor.h"
#include "FakeLink.h"
#include "MonitorState.h"

namespace diurna::test {

// The simulator's block monitor behind a fake link, awake and ready for commands.
class MonitorOnFakeLink {
  public:
    explicit MonitorOnFakeLink(int blocks = 300, sim::BlockFaults faults = {});

    ManualClock clock;
    sim::MonitorState state;
    FakeLink link{clock};

  private:
    sim::BlockMonitor monitor_;
};

} // namespace diurna::test
